// Watches the owner of the compositing manager's selection, _NET_WM_CM_S<screen>, through the X
// fixes extension: the server sends an event when a compositor takes the selection and when its
// owner goes (it quits or its window is destroyed). The events arrive on the application's X
// connection, where a native event filter picks them out before Qt handles them.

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

class CompositorWatch : public QAbstractNativeEventFilter {
public:
    CompositorWatch(int eventBase, Atom selection) : m_eventBase(eventBase), m_selection(selection) {}

    void Add(QObject* receiver, std::function<void()> changed)
    {
        Prune();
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
            return false;  // a selection Qt watches for its clipboard
        Prune();
        // Each receiver hears of it from the event loop, not from inside the event dispatch.
        for (const auto& [receiver, changed] : m_listeners)
            QMetaObject::invokeMethod(receiver.data(), changed, Qt::QueuedConnection);
        return false;
    }

private:
    void Prune()
    {
        std::erase_if(m_listeners, [](const auto& listener) { return listener.first.isNull(); });
    }

    int m_eventBase;
    Atom m_selection;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_listeners;
};

CompositorWatch* g_watch = nullptr;  // for the application that runs now

CompositorWatch* StartWatch()
{
    Display* display = XDisplay();
    int eventBase = 0, errorBase = 0;
    if (!display || !QCoreApplication::instance() || !XFixesQueryExtension(display, &eventBase, &errorBase))
        return nullptr;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), selection,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    XFlush(display);
    // Lives as long as the application's event dispatcher that it filters for.
    auto* watch = new CompositorWatch(eventBase, static_cast<Atom>(selection));
    QCoreApplication::instance()->installNativeEventFilter(watch);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [watch]() {
        if (g_watch == watch)
            g_watch = nullptr;
        delete watch;
    });
    return watch;
}

}  // namespace

bool X11WatchCompositor(QObject* receiver, std::function<void()> changed)
{
    if (!receiver || !XDisplay())
        return false;
    if (!g_watch)
        g_watch = StartWatch();
    if (!g_watch)
        return false;
    g_watch->Add(receiver, std::move(changed));
    return true;
}
