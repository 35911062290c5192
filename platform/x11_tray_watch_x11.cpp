// Watches the owner of the XEmbed notification area's selection, _NET_SYSTEM_TRAY_S<screen>,
// through the X fixes extension: the server sends an event when a panel takes the selection
// (also one that replaces another) and when its owner goes. The events arrive on the
// application's X connection, where a native event filter picks them out before Qt handles them.

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11_display_x11.h"
#include "platform/x11_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

Atom TraySelection(Display* display)
{
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    return XInternAtom(display, name.c_str(), False);
}

class TrayWatch : public QAbstractNativeEventFilter {
public:
    TrayWatch(int eventBase, Atom selection) : m_eventBase(eventBase), m_selection(selection) {}

    void Add(QObject* receiver, std::function<void()> changed)
    {
        std::erase_if(m_listeners, [](const auto& listener) { return listener.first.isNull(); });
        m_listeners.emplace_back(QPointer<QObject>(receiver), std::move(changed));
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !message)
            return false;
        // An XFixes selection event: response type, subtype, sequence (2 bytes), window,
        // owner, selection (4 bytes each), then two times.
        const auto* bytes = static_cast<const unsigned char*>(message);
        if ((bytes[0] & 0x7F) != m_eventBase + XFixesSelectionNotify)
            return false;
        std::uint32_t selection = 0;
        std::memcpy(&selection, bytes + 12, sizeof selection);
        if (selection != m_selection)
            return false;
        std::erase_if(m_listeners, [](const auto& listener) { return listener.first.isNull(); });
        // Each receiver hears of it from the event loop, not from inside the event dispatch.
        for (const auto& [receiver, changed] : m_listeners)
            QMetaObject::invokeMethod(receiver.data(), changed, Qt::QueuedConnection);
        return false;
    }

private:
    int m_eventBase;
    Atom m_selection;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_listeners;
};

TrayWatch* g_trayWatch = nullptr;  // for the application that runs now

TrayWatch* StartTrayWatch()
{
    Display* display = XDisplay();
    int eventBase = 0, errorBase = 0;
    if (!display || !QCoreApplication::instance() || !XFixesQueryExtension(display, &eventBase, &errorBase))
        return nullptr;
    const Atom selection = TraySelection(display);
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), selection,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    XFlush(display);
    // Lives as long as the application's event dispatcher that it filters for.
    auto* watch = new TrayWatch(eventBase, selection);
    QCoreApplication::instance()->installNativeEventFilter(watch);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [watch]() {
        if (g_trayWatch == watch)
            g_trayWatch = nullptr;
        delete watch;
    });
    return watch;
}

}  // namespace

unsigned long X11SystemTrayOwner()
{
    Display* display = XDisplay();
    return display ? XGetSelectionOwner(display, TraySelection(display)) : 0;
}

bool X11WatchSystemTray(QObject* receiver, std::function<void()> changed)
{
    if (!receiver || !XDisplay())
        return false;
    if (!g_trayWatch)
        g_trayWatch = StartTrayWatch();
    if (!g_trayWatch)
        return false;
    g_trayWatch->Add(receiver, std::move(changed));
    return true;
}
