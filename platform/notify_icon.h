#pragma once
// The icon in the desktop's notification area.

#include <cstdint>
#include <functional>

#include "os/win_types.h"

class CPopupMenu;
class CWindow;

// The notification-area icon, as the notify-icon record describes it.
struct NotifyIconData {
    CWindow* window = nullptr;       // receives the callback message
    unsigned id = 0;
    unsigned flags = 0;              // NIF_MESSAGE | NIF_ICON | NIF_TIP
    std::uint32_t callbackMessage = 0;
    IconHandle icon = nullptr;
    char tip[64] = {};               // code page 932, zero-terminated, at most 63 bytes
    // The icon's menu, for a notification area that shows an icon's menu itself: a StatusNotifier
    // host may show the menu an item exports instead of passing the right click on to the item
    // (xfce4-panel's does). Such an icon exports the first popup of this menu resource (0: none),
    // in the check and enable states menuStates sets on it as loaded; a chosen item's command goes
    // to the window as WM_COMMAND, as CPopupMenu::TrackPopupMenu sends it, unless menuStates
    // greys it by then. The states are read again whenever the host is about to show the menu,
    // a modal run opens or ends, and on RefreshNotifyIconMenu. An XEmbed icon exports no menu:
    // its right click comes as WM_RBUTTONUP.
    int menuId = 0;
    std::function<void(CPopupMenu&)> menuStates;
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

// The states of the menu an icon exports (NotifyIconData::menuId) may have changed: it takes them
// from the icon's menuStates now.
void RefreshNotifyIconMenu(const CWindow* window, unsigned id);
