#pragma once
// Inside platform/ (and its tests): per-window opacity and colour key on a top-level widget.
// The colour key is a window shape: every pixel of exactly the key colour is cut out of the
// window, so it is both invisible and click-through. The shape follows what the window paints.
// It is the platform window's shape (on X11 the window's shape set in the screen's pixels,
// elsewhere windowHandle()->mask()); the widget itself gets no mask, so Qt keeps painting all of
// it. A window shown with the key shows nothing until its first paint gives its shape.

#include <cstdint>

#include "os/win_types.h"

class QWidget;

struct LayeredState {
    std::uint32_t flags = 0;  // LWA_COLORKEY | LWA_ALPHA as last applied; 0: neither
    Color key = 0;
    std::uint8_t alpha = 255;
};

// Replaces the window's layered attributes as a whole: LWA_ALPHA sets the opacity (otherwise the
// window is opaque), LWA_COLORKEY cuts out the key colour (otherwise it has no shape). False for
// a null widget.
bool ApplyLayeredToWidget(QWidget* window, Color key, std::uint8_t alpha, std::uint32_t flags);
LayeredState LayeredStateOf(const QWidget* window);

// How often the shape of the window's colour key was recomputed (tests: painting must not feed
// the recomputation).
int ColorKeyRefreshCount(const QWidget* window);
