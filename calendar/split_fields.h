#pragma once
// Splitting a line of code page 932 text into fields: the reader of every file format starts here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Appends the fields of text split at every separator (never inside a double-byte character).
// Empty fields at the start and between separators are kept; one empty field at the end is not;
// an empty text has no fields. Returns the array's size afterwards.
int SplitFields(std::string_view text, std::vector<std::string>& fields, char separator);
// The same, but stops once the array holds maxFields fields: readers that use only the first few
// fields of a line need not build all of them.
int SplitFields(std::string_view text, std::vector<std::string>& fields, char separator, std::size_t maxFields);
// The same fields as views into text, without copying: at most maxFields of them go to fields.
// Returns their count.
std::size_t SplitFieldViews(std::string_view text, char separator, std::string_view* fields, std::size_t maxFields);
