#pragma once
// Inside platform/ (and the tests): the Qt tray icon behind a notification-area icon, so a test
// can emit its activation as a click would, and a stand-in for the desktop's panels.

class CWindow;
class QString;
class QSystemTrayIcon;

// The icon shown for (window, id), or null (also while no notification area can show it).
QSystemTrayIcon* NotifyIconOf(const CWindow* window, unsigned id);

// From now on the notification areas are these, as if the panels had just changed: the window
// owning the XEmbed selection (0: none) and the bus name owning the StatusNotifier watcher, with
// a host (empty: none). Followed once it has settled, as a real change is.
void SetNotificationAreasForTest(unsigned long xembedOwner, const QString& watcherOwner);
// True while a change of the panels waits to settle.
bool NotificationAreasSettlingForTest();

// Reads the states of every exported icon menu again (a modal run opened or ended).
void RefreshNotifyIconMenus();
