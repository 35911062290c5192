#pragma once
// The shapes of the program's resources: dialog templates, menus, strings and images, and their
// look-up by number. Texts are UTF-8; the platform layer turns them into windows, menus and text.

#include <cstddef>
#include <cstdint>

#include "os/win_types.h"

enum class ControlClass { Static, Button, Edit, Trackbar };

struct ControlTemplate {
    ControlClass cls;
    int id;                    // -1 for controls without a number
    int x, y, cx, cy;          // dialog units
    const char* text;          // UTF-8
    std::uint32_t style;       // WS_*, SS_*, BS_*, ES_*, TBS_*
    std::uint32_t exStyle;     // WS_EX_*
    int imageId;               // bitmap or icon number of picture statics, else 0
};

struct DialogTemplate {
    int id;
    int x, y, cx, cy;          // dialog units
    std::uint32_t style;       // WS_POPUP, WS_CAPTION, DS_MODALFRAME, WS_VISIBLE ...
    std::uint32_t exStyle;
    const char* caption;       // UTF-8, may be empty
    const char* fontFace;      // UTF-8
    int pointSize;
    const ControlTemplate* controls;
    std::size_t controlCount;
};

struct MenuItemTemplate {
    int command;               // 0 for a separator
    const char* text;          // UTF-8, "&" marks the access key
};

struct MenuTemplate {
    int id;
    const char* popupText;     // UTF-8
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

// An image in XPM form (rows of palette characters), reviewable as text.
struct ImageResource {
    int id;
    const char* const* xpm;
};

const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
const char* FindStringResource(int id);       // UTF-8, or null
const ImageResource* FindBitmapResource(int id);
const ImageResource* FindIconResource(int id);
