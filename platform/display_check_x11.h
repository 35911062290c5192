#pragma once
// Inside platform/ only: whether the X display the toolkit is about to use answers, asked before
// the toolkit starts, since the toolkit ends the process with an abort when it cannot connect.

#include <string>

// True when the toolkit will not run on X11 (another platform was chosen) or when the display
// opens. Otherwise false, with a sentence saying which display and why in `why`.
bool X11DisplayAnswers(int argc, char** argv, std::string& why);
