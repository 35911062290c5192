#pragma once
// Desktop services: the work area, the cursor, the notification-area icon, the single-instance
// lock and whether the desktop can make windows transparent.

#include <cstdint>
#include <string>
#include <string_view>

#include "os/desktop_area.h"
#include "os/instance_lock.h"
#include "os/win_types.h"

class CWindow;

// The desktop area not covered by panels, in the screen pixels window positions are given in
// (logical pixels: at a display scale above 1 the screen's own pixels are finer). Asking for it
// also starts following it: whenever the screens or the panels change it, every top-level window
// gets WM_SETTINGCHANGE with SPI_SETWORKAREA, and then every shown owned window that the change
// left partly outside is moved inside. A window that owns no other keeps itself in place.
Rect GetWorkArea();
Point GetCursorPos();    // screen pixels, like window positions
constexpr std::uint32_t WM_SETTINGCHANGE = 0x001A;
constexpr WParam SPI_SETWORKAREA = 0x002F;

// Tests: a work area to report instead of the desktop's (null gives the desktop's again); the
// windows are told at once, as after a real change.
void SetWorkAreaForTesting(const Rect* area);

// The notification-area icon, as the notify-icon record describes it.
struct NotifyIconData {
    CWindow* window = nullptr;       // receives the callback message
    unsigned id = 0;
    unsigned flags = 0;              // NIF_MESSAGE | NIF_ICON | NIF_TIP
    std::uint32_t callbackMessage = 0;
    IconHandle icon = nullptr;
    char tip[64] = {};               // code page 932, zero-terminated, at most 63 bytes
};
constexpr unsigned NIF_MESSAGE = 0x1;
constexpr unsigned NIF_ICON = 0x2;
constexpr unsigned NIF_TIP = 0x4;
enum class NotifyIconOp { Add, Delete };
// Clicks on the icon arrive as callbackMessage with wParam = id and lParam = the mouse message
// (WM_LBUTTONUP for a left click, WM_RBUTTONUP for a right click, WM_LBUTTONDBLCLK ...).
bool ShellNotifyIcon(NotifyIconOp op, const NotifyIconData& data);
bool NotificationAreaAvailable();

// Per-window transparency: the operation that sets a window's colour key and opacity, looked up
// at run time. Null when the desktop offers neither (no compositor and no shape extension).
using LayeredAttributesFn = bool (*)(CWindow* window, Color key, std::uint8_t alpha, std::uint32_t flags);
LayeredAttributesFn LookupLayeredAttributes();
