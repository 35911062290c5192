#pragma once
// The program icon for the desktop's icon theme, drawn at the usual theme sizes.

#include "platform/pixel_icon_qt.h"

// The sizes of the freedesktop hicolor theme that desktops ask applications for.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
