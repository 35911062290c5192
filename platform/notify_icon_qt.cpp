// The notification-area icon on QSystemTrayIcon. Its activations reach the owner window as the
// callback message with the mouse message a click on the icon stands for. A double click comes
// as a left click followed by the double click, as Qt reports it.
//
// Qt's tray icon picks its protocol once per process, when the first one is made: the D-Bus
// StatusNotifier protocol if a host is registered with the watcher then, else XEmbed. A program
// started before its panel (at login, by autostart) would be held to XEmbed, or to nothing, for
// the rest of its run. So the icon is made only once a notification area exists, the panels are
// watched (the watcher's owner on the session bus, the owner of the XEmbed selection), and the
// icon is made anew whenever the panel it lives in went and came back or was replaced. A panel
// that comes and goes in quick succession is only followed once it has settled.
//
// In the StatusNotifier protocol the icon also exports its menu (Qt publishes a tray icon's
// context menu over D-Bus), for hosts that show an item's menu themselves and never pass the
// right click on. Its actions are built from the window's menu resource and post their command
// to the window, as the program's own tray menu sends it. An XEmbed icon gets no menu: Qt would
// open it on a right click in place of the program's own.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi_qt.h"
#include "platform/notify_icon.h"
#include "platform/notify_icon_qt.h"
#include "platform/popup_menu.h"
#include "platform/popup_menu_qt.h"
#include "platform/window_impl_qt.h"
#include "platform/x11_window.h"

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr int kSettleMs = 500;

struct TrayEntry {
    const CWindow* window;
    unsigned id;
    QIcon image;
    QString tip;
    std::uint32_t callbackMessage;  // 0: clicks go nowhere
    QPointer<QWidget> receiver;     // a click after the window has gone does nothing
    QPointer<QSystemTrayIcon> icon;  // a child of the application object, which outlives no icon
    bool statusNotifier = false;     // the icon was made in the StatusNotifier protocol
    int menuId = 0;                  // the menu resource the icon exports (0: none)
    std::function<void(CPopupMenu&)> menuStates;
    QPointer<QMenu> menu;            // the exported menu, deleted with the icon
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

// The entry's menu as its window would show it now; false when it cannot be had (no menu, no
// window any more).
bool LoadEntryMenu(const TrayEntry& entry, CPopupMenu& menu)
{
    if (!entry.menuId || !entry.receiver || !WindowOfWidget(entry.receiver) || !menu.LoadMenu(entry.menuId))
        return false;
    if (entry.menuStates)
        entry.menuStates(menu);
    return true;
}

void RefreshMenu(const TrayEntry& entry)
{
    CPopupMenu states;
    if (entry.menu && LoadEntryMenu(entry, states))
        PopupMenuQt::ApplyStates(states, *entry.menu);
}

// Gives a StatusNotifier icon the entry's menu, made from the resource, before the icon shows:
// the host reads whether an item has a menu as the item comes.
void AttachMenu(TrayEntry& entry)
{
    CPopupMenu states;
    if (!entry.icon || entry.menu || !entry.statusNotifier || !LoadEntryMenu(entry, states))
        return;
    auto* menu = new QMenu;  // no parent window: a chooser that blocks the windows must not block it
    PopupMenuQt::Fill(states, *menu);
    const CWindow* window = entry.window;
    const unsigned id = entry.id;
    auto findEntry = [window, id]() -> TrayEntry* {
        auto it = FindEntry(window, id);
        return it == Entries().end() ? nullptr : &*it;
    };
    QObject::connect(menu, &QMenu::aboutToShow, menu, [findEntry] {
        if (TrayEntry* found = findEntry())
            RefreshMenu(*found);
    });
    QObject::connect(menu, &QMenu::triggered, menu, [findEntry](QAction* action) {
        // The states are read again: a command greyed since the host last read them is not sent.
        TrayEntry* found = findEntry();
        CPopupMenu now;
        const int command = action ? action->data().toInt() : 0;
        if (!found || command == 0 || !LoadEntryMenu(*found, now) || !now.IsEnabled(command))
            return;
        if (CWindow* target = WindowOfWidget(found->receiver))
            target->PostMessage(WM_COMMAND, static_cast<WParam>(command & 0xFFFF), 0);
    });
    entry.icon->setContextMenu(menu);
    entry.menu = menu;
}

void MakeIcon(TrayEntry& entry, bool statusNotifier)
{
    auto* icon = new QSystemTrayIcon(qApp);
    icon->setIcon(entry.image);
    icon->setToolTip(entry.tip);
    if (entry.callbackMessage && entry.receiver) {
        QPointer<QWidget> widget = entry.receiver;
        const unsigned id = entry.id;
        const std::uint32_t message = entry.callbackMessage;
        QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                         [widget, id, message](QSystemTrayIcon::ActivationReason reason) {
                             const std::uint32_t mouse = MouseMessageOf(reason);
                             CWindow* window = widget ? WindowOfWidget(widget) : nullptr;
                             if (mouse && window)
                                 window->PostMessage(message, id, static_cast<LParam>(mouse));
                         });
    }
    entry.icon = icon;
    entry.statusNotifier = statusNotifier;
    AttachMenu(entry);
    icon->show();
}

void DropIcon(TrayEntry& entry)
{
    if (entry.icon) {
        entry.icon->hide();
        delete entry.icon;
    }
    entry.icon = nullptr;
    delete entry.menu.data();  // after the icon that showed it
    entry.menu = nullptr;
}

// The notification areas the desktop offers, as far as this program's icon is concerned.
struct HostState {
    unsigned long xembedOwner = 0;  // the window owning the XEmbed selection
    QString watcherOwner;           // the unique bus name owning the StatusNotifier watcher
    bool statusNotifierHost = false;  // the watcher has a host that shows items

    bool StatusNotifier() const { return !watcherOwner.isEmpty() && statusNotifierHost; }
};

enum class Protocol { Undecided, XEmbed, StatusNotifier };

// Follows the panels and keeps the icons in the one that can show them.
class TrayHosts : public QObject {
public:
    TrayHosts()
    {
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        QObject::connect(&m_settle, &QTimer::timeout, this, [this] { Settle(); });
        X11WatchSystemTray(this, [this] { m_settle.start(); });
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            auto* watcher = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
            QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { m_settle.start(); });
            // A host may register with a watcher that is already there (the watcher and the panel
            // can be two programs).
            for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
                bus.connect(QString(), kWatcherPath, kWatcherService, QString::fromLatin1(signal), &m_settle, SLOT(start()));
        }
        m_state = ReadState();
        m_usable = Usable();
    }

    bool IconCanShow() const { return m_usable; }

    // Makes the entry's icon now if a notification area can show it, else once one comes.
    void Place(TrayEntry& entry)
    {
        if (!m_usable)
            return;
        Decide();
        MakeIcon(entry, m_protocol == Protocol::StatusNotifier);
    }

    void Listen(QObject* receiver, std::function<void()> changed)
    {
        std::erase_if(m_listeners, [](const auto& listener) { return listener.first.isNull(); });
        m_listeners.emplace_back(QPointer<QObject>(receiver), std::move(changed));
    }

    bool Settling() const { return m_settle.isActive(); }

    void SetForTest(const HostState& state)
    {
        m_test = state;
        m_settle.start();
    }

private:
    HostState ReadState() const
    {
        if (m_test)
            return *m_test;
        HostState state;
        state.xembedOwner = X11SystemTrayOwner();
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface())
            return state;
        const QDBusReply<QString> owner = bus.interface()->serviceOwner(kWatcherService);
        if (!owner.isValid() || owner.value().isEmpty())
            return state;
        state.watcherOwner = owner.value();
        QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
        const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 2000);
        state.statusNotifierHost = reply.isValid() && reply.value().variant().toBool();
        return state;
    }

    bool Usable() const
    {
        switch (m_protocol) {
        case Protocol::Undecided: return m_state.xembedOwner || m_state.StatusNotifier();
        case Protocol::XEmbed: return m_state.xembedOwner != 0;
        case Protocol::StatusNotifier: return m_state.StatusNotifier();
        }
        return false;
    }

    // Which panel the icons live in: a new one means the icons must be made again.
    QString PanelKey() const
    {
        return m_protocol == Protocol::StatusNotifier ? m_state.watcherOwner : QString::number(m_state.xembedOwner);
    }

    // Qt makes the same choice, once, as the first icon is made.
    void Decide()
    {
        if (m_protocol != Protocol::Undecided)
            return;
        m_protocol = m_state.StatusNotifier() ? Protocol::StatusNotifier : Protocol::XEmbed;
        m_panel = PanelKey();
    }

    void Settle()
    {
        m_state = ReadState();
        const bool usable = Usable();
        if (usable) {
            Decide();
            const QString panel = PanelKey();
            const bool newPanel = panel != m_panel;
            m_panel = panel;
            for (TrayEntry& entry : Entries()) {
                if (entry.icon && !newPanel)
                    continue;
                DropIcon(entry);
                MakeIcon(entry, m_protocol == Protocol::StatusNotifier);
            }
        } else {
            for (TrayEntry& entry : Entries())
                DropIcon(entry);
        }
        if (usable == m_usable)
            return;
        m_usable = usable;
        std::erase_if(m_listeners, [](const auto& listener) { return listener.first.isNull(); });
        for (const auto& [receiver, changed] : m_listeners)
            QMetaObject::invokeMethod(receiver.data(), changed, Qt::QueuedConnection);
    }

    QTimer m_settle;
    HostState m_state;
    std::optional<HostState> m_test;
    Protocol m_protocol = Protocol::Undecided;
    QString m_panel;
    bool m_usable = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_listeners;
};

TrayHosts* g_hosts = nullptr;  // for the application that runs now

TrayHosts* Hosts()
{
    if (!g_hosts && qApp) {
        g_hosts = new TrayHosts;
        QObject::connect(qApp, &QObject::destroyed, [] {
            delete g_hosts;
            g_hosts = nullptr;
        });
    }
    return g_hosts;
}

bool Add(const NotifyIconData& data)
{
    if (FindEntry(data.window, data.id) != Entries().end())
        return false;
    EnsureToolkit();
    TrayEntry entry{data.window, data.id, {}, {}, 0, {}, {}, false, 0, {}, {}};
    if (data.flags & NIF_ICON)
        entry.image = QIconOf(data.icon);
    if (data.flags & NIF_TIP)
        entry.tip = QStringFromCp932(std::string_view(data.tip, strnlen(data.tip, sizeof data.tip - 1)));
    if ((data.flags & NIF_MESSAGE) && data.window) {
        entry.callbackMessage = data.callbackMessage;
        entry.receiver = NativeWidget(data.window);
    }
    entry.menuId = data.menuId;
    entry.menuStates = data.menuStates;
    Entries().push_back(std::move(entry));
    if (TrayHosts* hosts = Hosts())
        hosts->Place(Entries().back());
    return true;
}

bool Delete(const NotifyIconData& data)
{
    auto it = FindEntry(data.window, data.id);
    if (it == Entries().end())
        return false;
    DropIcon(*it);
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
    TrayHosts* hosts = qGuiApp ? Hosts() : nullptr;
    return hosts && hosts->IconCanShow();
}

void WatchNotificationArea(CWindow* receiver, std::function<void()> changed)
{
    QWidget* widget = receiver ? NativeWidget(receiver) : nullptr;
    TrayHosts* hosts = qGuiApp ? Hosts() : nullptr;
    if (widget && hosts)
        hosts->Listen(widget, std::move(changed));
}

void RefreshNotifyIconMenu(const CWindow* window, unsigned id)
{
    auto it = FindEntry(window, id);
    if (it != Entries().end())
        RefreshMenu(*it);
}

void RefreshNotifyIconMenus()
{
    for (const TrayEntry& entry : Entries())
        RefreshMenu(entry);
}

QSystemTrayIcon* NotifyIconOf(const CWindow* window, unsigned id)
{
    auto it = FindEntry(window, id);
    return it == Entries().end() ? nullptr : it->icon.data();
}

bool NotificationAreasSettlingForTest()
{
    TrayHosts* hosts = qGuiApp ? Hosts() : nullptr;
    return hosts && hosts->Settling();
}

void SetNotificationAreasForTest(unsigned long xembedOwner, const QString& watcherOwner)
{
    if (TrayHosts* hosts = qGuiApp ? Hosts() : nullptr)
        hosts->SetForTest({xembedOwner, watcherOwner, !watcherOwner.isEmpty()});
}
