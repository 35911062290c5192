#pragma once
// Inside platform/ (and its tests): the Qt tray icon behind a notification-area icon, so a test
// can emit its activation as a click would.

class CWindow;
class QSystemTrayIcon;

// The icon added for (window, id), or null.
QSystemTrayIcon* NotifyIconOf(const CWindow* window, unsigned id);
