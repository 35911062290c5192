#pragma once
// The program's resources as the windowing layer hands them out.

#include <string>

#include "res/resources.h"

// The string resource in code page 932; false when missing.
bool LoadStringResource(int id, std::string& cp932);
