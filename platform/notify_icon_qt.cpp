// The notification-area icon on QSystemTrayIcon. Its activations reach the owner window as the
// callback message with the mouse message a click on the icon stands for. A double click comes
// as a left click followed by the double click, as Qt reports it.

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstring>
#include <vector>

#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi_qt.h"
#include "platform/notify_icon.h"
#include "platform/notify_icon_qt.h"
#include "platform/window_impl_qt.h"

namespace {

struct TrayEntry {
    const CWindow* window;
    unsigned id;
    QPointer<QSystemTrayIcon> icon;  // a child of the application object, which outlives no icon
};

std::vector<TrayEntry>& Entries()
{
    static std::vector<TrayEntry> entries;
    return entries;
}

std::vector<TrayEntry>::iterator FindEntry(const CWindow* window, unsigned id)
{
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->window == window && it->id == id)
            return it;
    }
    return entries.end();
}

std::uint32_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return WM_LBUTTONUP;
    case QSystemTrayIcon::Context: return WM_RBUTTONUP;
    case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::MiddleClick: return WM_MBUTTONUP;
    default: return 0;
    }
}

bool Add(const NotifyIconData& data)
{
    if (FindEntry(data.window, data.id) != Entries().end())
        return false;
    EnsureToolkit();
    auto* icon = new QSystemTrayIcon(qApp);
    if (data.flags & NIF_ICON)
        icon->setIcon(QIconOf(data.icon));
    if (data.flags & NIF_TIP)
        icon->setToolTip(QStringFromCp932(std::string_view(data.tip, strnlen(data.tip, sizeof data.tip - 1))));
    if ((data.flags & NIF_MESSAGE) && data.window) {
        // The window is reached through its widget, so a click after the window has gone does nothing.
        QPointer<QWidget> widget(NativeWidget(data.window));
        const unsigned id = data.id;
        const std::uint32_t message = data.callbackMessage;
        QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                         [widget, id, message](QSystemTrayIcon::ActivationReason reason) {
                             const std::uint32_t mouse = MouseMessageOf(reason);
                             CWindow* window = widget ? WindowOfWidget(widget) : nullptr;
                             if (mouse && window)
                                 window->PostMessage(message, id, static_cast<LParam>(mouse));
                         });
    }
    icon->show();  // with no notification area yet it docks when one appears
    Entries().push_back({data.window, data.id, icon});
    return true;
}

bool Delete(const NotifyIconData& data)
{
    auto it = FindEntry(data.window, data.id);
    if (it == Entries().end())
        return false;
    if (it->icon) {
        it->icon->hide();
        delete it->icon;
    }
    Entries().erase(it);
    return true;
}

}  // namespace

bool ShellNotifyIcon(NotifyIconOp op, const NotifyIconData& data)
{
    switch (op) {
    case NotifyIconOp::Add: return Add(data);
    case NotifyIconOp::Delete: return Delete(data);
    }
    return false;
}

bool NotificationAreaAvailable()
{
    return qGuiApp && QSystemTrayIcon::isSystemTrayAvailable();
}

QSystemTrayIcon* NotifyIconOf(const CWindow* window, unsigned id)
{
    auto it = FindEntry(window, id);
    return it == Entries().end() ? nullptr : it->icon.data();
}
