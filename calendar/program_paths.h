#pragma once
// The program's own file and directory, taking paths apart, and reading a number from text.
// Paths are byte strings: the program's own as the file system holds it (shown through
// FileNameForDisplay), others code page 932 text. Separators are '/' and '\\' (a '\\' that is
// the second byte of a double-byte character is not one), and a path may begin with a drive
// letter, so paths written on either kind of system split the same way. Nothing is cached.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "os/module_file.h"

// The module itself, or the program's own module for null.
ModuleHandle ResolveModule(ModuleHandle module);

// The module's full file name. False, and out unchanged, when there is none.
bool GetModulePath(std::string& out, ModuleHandle module = nullptr);

// Drive ("C:" or empty), directory with its leading and trailing separators, name without its
// last extension, and that extension with its point. Every part is set, empty ones included.
void SplitPath(std::string_view path, std::string& drive, std::string& dir, std::string& name, std::string& ext);

// Drive and directory of the module's file, ending in a separator. False, and out empty, on
// failure.
bool GetModuleDir(std::string& out, ModuleHandle module = nullptr);
// Name and extension of the module's file. False, and out empty, on failure.
bool GetModuleNameExt(std::string& out, ModuleHandle module = nullptr);
// Name and extension of a path; false when both are empty.
bool GetPathNameExt(std::string_view path, std::string& out);
// Name of a path without directory and extension; false when it is empty.
bool GetPathTitle(std::string_view path, std::string& out);

// A decimal number the way the C library's atoi reads it: leading white space, an optional sign,
// then digits up to the first other character; 0 without digits. Values beyond the int range
// are clamped to it.
int ParseLeadingInt(std::string_view text);
