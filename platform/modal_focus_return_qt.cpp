// The keyboard goes back to the modal window when a window it blocks becomes the focus window.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "platform/modal_focus.h"

namespace {

// The windows the toolkit holds blocked by a modal window, from the WindowBlocked and
// WindowUnblocked events it sends them, so that a window stays usable exactly when the toolkit
// lets it take input (the notification-area icon, a window a window-modal chooser leaves free).
class BlockedWindows : public QObject {
public:
    bool Contains(const QWindow* window) const
    {
        return window && std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        std::erase_if(m_windows, [window](const QPointer<QWindow>& w) { return !w || w == window; });
        if (type == QEvent::WindowBlocked) {
            m_windows.emplace_back(window);
            // A modal window opened while the keyboard is in a window it now blocks.
            if (window == QGuiApplication::focusWindow())
                ReturnKeyboardLater();
        }
        return false;
    }

    // The window manager activates a window on a click in it, and the toolkit asks for that
    // itself; a window the modal window blocks ignores its keys, so the keyboard would be lost
    // until the user clicks the modal window. The request goes out once the toolkit has finished
    // its own handling of the focus change.
    static void ReturnKeyboardLater()
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                QWindow* modal = QGuiApplication::modalWindow();
                if (!modal || !modal->isVisible() || !Instance().Contains(QGuiApplication::focusWindow()))
                    return;
                modal->raise();
                modal->requestActivate();
            },
            Qt::QueuedConnection);
    }

    static BlockedWindows& Instance()
    {
        static BlockedWindows* instance = new BlockedWindows;  // lives as long as the program
        return *instance;
    }

private:
    std::vector<QPointer<QWindow>> m_windows;
};

}  // namespace

void InstallModalFocusReturn()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    BlockedWindows& blocked = BlockedWindows::Instance();
    app->installEventFilter(&blocked);
    QObject::connect(app, &QGuiApplication::focusWindowChanged, &blocked, [](QWindow* window) {
        if (BlockedWindows::Instance().Contains(window))
            BlockedWindows::ReturnKeyboardLater();
    });
}
