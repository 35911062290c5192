#pragma once
// Whether the desktop can make windows transparent, and the operation that does it.

#include <cstdint>

#include "os/win_types.h"

class CWindow;

// Per-window transparency: the operation that sets a window's colour key and opacity, looked up
// at run time. Null when the desktop offers neither (no compositor and no shape extension).
using LayeredAttributesFn = bool (*)(CWindow* window, Color key, std::uint8_t alpha, std::uint32_t flags);
LayeredAttributesFn LookupLayeredAttributes();
