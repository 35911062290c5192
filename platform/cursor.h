#pragma once
// The position of the mouse cursor.

#include "os/win_types.h"

Point GetCursorPos();  // screen pixels, like window positions
