#pragma once
// The icon in the desktop's notification area.

#include <cstdint>
#include <functional>

#include "os/win_types.h"

class CWindow;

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
// True while a notification area can show the icon: a panel offers one in the protocol the icon
// uses. That changes at run time, as panels start, quit and restart.
bool NotificationAreaAvailable();
// Calls changed (from the event loop, once the panels have settled) whenever that answer changes;
// an icon added before is then shown again or taken away by itself. Ends with receiver.
void WatchNotificationArea(CWindow* receiver, std::function<void()> changed);
