#pragma once
// The work area: the desktop area not covered by panels, followed while it changes. The
// arithmetic that keeps windows inside it is in os/work_area_math.h.

#include <cstdint>

#include "os/win_types.h"
#include "os/work_area_math.h"

// The desktop area not covered by panels, in the screen pixels window positions are given in
// (logical pixels: at a display scale above 1 the screen's own pixels are finer). Asking for it
// also starts following it: whenever the screens or the panels change it, every top-level window
// gets WM_SETTINGCHANGE with SPI_SETWORKAREA, and then every shown owned window that the change
// left partly outside is moved inside. A window that owns no other keeps itself in place.
Rect GetWorkArea();
constexpr std::uint32_t WM_SETTINGCHANGE = 0x001A;
constexpr WParam SPI_SETWORKAREA = 0x002F;

// Tests: a work area to report instead of the desktop's (null gives the desktop's again); the
// windows are told at once, as after a real change.
void SetWorkAreaForTesting(const Rect* area);
