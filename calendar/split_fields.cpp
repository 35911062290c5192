/*
 * Cuts text at a separator in one pass over whole characters and appends the pieces to the
 * caller's vector; the version without a limit passes INT_MAX as one.
 */
#include "calendar/split_fields.h"

#include <climits>

#include "os/cp932.h"

int SplitFields(std::string_view text, std::vector<std::string>& fields, char separator, std::size_t maxFields)
{
    std::size_t start = 0;  // start of the current field
    std::size_t i = 0;
    while (i < text.size() && fields.size() < maxFields) {
        const std::size_t length = CharLengthAt(text, i);
        if (length == 1 && text[i] == separator) {
            fields.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
        i += length;
    }
    // The rest after the last separator: "a,b" adds "b", while "a,," ends with start at the size
    // and stays at "a" and "". When the limit was reached, the rest is dropped.
    if (fields.size() < maxFields && start < text.size()) {
        fields.emplace_back(text.substr(start));
    }
    return static_cast<int>(fields.size());
}

int SplitFields(std::string_view text, std::vector<std::string>& fields, char separator)
{
    return SplitFields(text, fields, separator, static_cast<std::size_t>(INT_MAX));
}
