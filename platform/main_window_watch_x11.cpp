// Watches for another X client destroying the main window (XDestroyWindow from outside, as
// `xdotool windowclose` does). The program cannot go on without its window: the tray icon would
// have nothing to show, and the owned windows lose their owner. It ends as after a lost display:
// a line on standard error and status 1, with the same orderly end as its own exit.

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#include <xcb/xcb.h>

#include "platform/dialog.h"
#include "platform/window_impl_qt.h"
#include "platform/window_internal_qt.h"

namespace {

// The X window of the main window as it stands now; 0 when it has none.
WId MainWindowId()
{
    CApplication* app = CApplication::Instance();
    CWindow* main = app ? app->MainWindow() : nullptr;
    QWidget* widget = main && main->IsWindow() ? NativeWidget(main) : nullptr;
    if (!widget || !widget->testAttribute(Qt::WA_WState_Created))
        return 0;
    const QWindow* window = widget->windowHandle();
    return window && window->handle() ? window->winId() : 0;
}

class MainWindowWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (m_told || type != "xcb_generic_event_t" || !message)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        // The toolkit's own destruction of a window comes back as this event too, but by then
        // the main window no longer has that X window: only a window still in use counts.
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        const WId main = MainWindowId();
        if (!main || destroyed->window != main)
            return false;
        m_told = true;
        std::fprintf(stderr, "%s: the main window was destroyed by another X client; the program ends\n",
                     CApplication::AppTitle().c_str());
        std::fflush(stderr);
        if (CApplication* app = CApplication::Instance())
            app->SetExitCode(1);
        // From the event loop, not from inside the toolkit's event dispatch.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { EndProgramAsExit(); }, Qt::QueuedConnection);
        return false;
    }

private:
    bool m_told = false;
};

}  // namespace

void WatchMainWindowDestroyedFromOutside()
{
    static MainWindowWatch* watch = nullptr;
    if (watch || !QCoreApplication::instance() || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    watch = new MainWindowWatch;
    QCoreApplication::instance()->installNativeEventFilter(watch);
}
