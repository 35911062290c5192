// The notification-area icon on QSystemTrayIcon. Its activations reach the owner window as the
// callback message with the mouse message a click on the icon stands for. A double click comes
// as a left click followed by the double click, as Qt reports it.
//
// An XEmbed host can take the icon in and never show it (seen with trayer when the icon's dock
// request and the host's own set-up cross on a busy desktop): the icon's window is then mapped
// inside a socket the host left unmapped, and the user has no icon to click. For a short while
// after the icon is shown, it is checked now and then; found hidden that way twice in a row, it
// is shown anew, which asks the host to dock it again.

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <vector>

#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi_qt.h"
#include "platform/notify_icon.h"
#include "platform/notify_icon_qt.h"
#include "platform/window_impl_qt.h"
#include "platform/x11_window.h"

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

// The windows Qt shows its tray icons in (the toolkit's own class, one a shown icon).
std::vector<QWidget*> TrayIconWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys") && widget->testAttribute(Qt::WA_WState_Created))
            windows.push_back(widget);
    }
    return windows;
}

// Watches the icon for the first half minute after it was shown: every three seconds, whether the
// host left it hidden. Nothing runs once that time is over or when not on X11.
class DockWatch : public QObject {
public:
    explicit DockWatch(QSystemTrayIcon* icon) : QObject(icon), m_icon(icon)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { Check(); });
        m_timer.start(kIntervalMs);
    }

private:
    static constexpr int kIntervalMs = 3000;
    static constexpr int kChecks = 10;
    static constexpr int kRedocks = 3;

    void Check()
    {
        if (++m_checks >= kChecks)
            m_timer.stop();
        if (!m_icon->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable())
            return;
        bool hidden = false;
        for (QWidget* window : TrayIconWindows())
            hidden = hidden || X11MappedButUnviewable(window->winId());
        if (!hidden || !m_hiddenBefore) {
            // Hidden once may be a host that is only slow; hidden at the next check too, it is not.
            m_hiddenBefore = hidden;
            return;
        }
        m_hiddenBefore = false;
        if (++m_redocks > kRedocks)
            return;  // a host that keeps the icon hidden on purpose is left alone
        m_icon->hide();
        m_icon->show();
        m_checks = 0;
        m_timer.start(kIntervalMs);
    }

    QSystemTrayIcon* m_icon;
    QTimer m_timer;
    int m_checks = 0;
    int m_redocks = 0;
    bool m_hiddenBefore = false;
};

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
    if (X11Active())
        new DockWatch(icon);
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
