#pragma once
// Desktop services: the work area, the cursor, the notification-area icon, the single-instance
// lock and whether the desktop can make windows transparent.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win_types.h"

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

// The top-left corner that puts a window of the given size inside area, moved as little as
// possible; a window wider or taller than the area lies on its left or top edge. Computed in 64
// bits, so that any corner, also one near the integer limits, gives a window inside.
Point PositionInside(std::int64_t left, std::int64_t top, Size size, const Rect& area);

// A rectangle in the screen's own pixels in the coarser pixels window positions are given in, at
// a scale factor of the screen whose top-left corner is origin (the same in both kinds of pixel):
// the part of the rectangle that whole coarse pixels cover.
Rect LogicalFromDevicePixels(const Rect& device, Point origin, double factor);

// Single instance: one lock per user and name, released by the system when the process ends,
// kept where only that user can write: the user's private runtime directory when it exists,
// else a directory under the user's home, whatever the environment says. TESSALY_INSTANCE_DIR
// names another directory for copies that must run side by side (tests). On Failed, *why (when
// given) says what stood in the way.
enum class InstanceLock { Acquired, AlreadyRunning, Failed };
InstanceLock AcquireInstanceLock(const char* name, std::string* why = nullptr);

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
