#pragma once
// File names as the user reads them. The file system holds names as UTF-8 bytes, and the
// program hands those bytes to every file call unchanged, so files open in any directory; only
// where a name is shown is it turned into the program's code page 932 text. A character that
// code page 932 cannot hold, and a byte that is not UTF-8, shows as '?', as a code-page program
// shows such names.

#include <string>
#include <string_view>

std::string FileNameForDisplay(std::string_view nativeName);
