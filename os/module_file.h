#pragma once
// The file name of the running program (or of a shared object loaded into it). Everything that
// needs the program's directory asks through here, so tests and tools can move the program to a
// directory of their choice.

#include <string>

using ModuleHandle = const void*;  // null stands for the program itself

// The handle that stands for the program itself (what a null handle resolves to).
ModuleHandle ProgramModule();

// The module's full file name as the file system holds its bytes. File calls take it as it is;
// where it is shown, FileNameForDisplay (file_name_text.h) turns it into text. The program's own name comes from /proc/self/exe in full, however long it is; a
// name the kernel marks as deleted (the file was replaced while running) is given without that
// mark. Any other handle is an address inside a loaded shared object. False, and out unchanged,
// when no name can be found.
bool QueryModuleFileName(ModuleHandle module, std::string& out);

// Makes the program's own file name read as path from now on (tests, tools); an empty path
// restores the real name.
void OverrideProgramPath(const std::string& path);
