// The keyboard goes back to the topmost modal window when a window it blocks takes it.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "platform/modal_focus.h"

namespace {

// The windows the toolkit holds blocked by a modal window, from the WindowBlocked and
// WindowUnblocked events it sends them: a window stays usable exactly when the toolkit lets it
// take input (the notification-area icon, a window a window-modal chooser leaves free).
class BlockedWindows : public QObject {
public:
    bool Contains(const QWindow* window) const
    {
        return window && std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
    }

    const QWindow* Find(std::uintptr_t nativeId) const
    {
        for (const QPointer<QWindow>& window : m_windows) {
            if (window && window->handle() && window->winId() == nativeId)
                return window;
        }
        return nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWindow>> m_windows;
};

BlockedWindows& Blocked()
{
    static auto* blocked = new BlockedWindows;  // lives as long as the program
    return *blocked;
}

// Raises and activates the topmost modal window. A window manager may carry out an activation of
// the blocked window after this request (its own answer to the click, or the toolkit's), so the
// X focus is looked at again a little later and the request repeated, a few times at most.
void RequestKeyboard(int repeats)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !modal->isVisible())
        return;
    // The offscreen platform of the tests has no stacking and only complains when asked.
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise)
        modal->raise();
    modal->requestActivate();
    if (repeats <= 0)
        return;
    constexpr int kLookAgainMs = 250;
    QTimer::singleShot(kLookAgainMs, modal, [modal, repeats] {
        if (QGuiApplication::modalWindow() != modal || !Blocked().Find(X11FocusWindow()))
            return;
        // The request was not carried out: it is asked again as a user's choice too.
        X11ActivateAsUser(modal->winId());
        RequestKeyboard(repeats - 1);
    });
}

// The request goes out once the toolkit has finished its own handling of the event at hand (the
// focus change, the press), which may ask for the blocked window's activation itself.
void ReturnKeyboardLater()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            QWindow* focus = QGuiApplication::focusWindow();
            if (focus && !Blocked().Contains(focus) && focus != QGuiApplication::modalWindow())
                return;  // the keyboard went on to a window the modal window leaves free
            constexpr int kRepeats = 3;
            RequestKeyboard(kRepeats);
        },
        Qt::QueuedConnection);
}

bool BlockedWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) || !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    std::erase_if(m_windows, [window](const QPointer<QWindow>& w) { return !w || w == window; });
    if (type == QEvent::WindowBlocked)
        m_windows.emplace_back(window);
    return false;
}

}  // namespace

void InstallModalFocusReturn()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    app->installEventFilter(&Blocked());
    QObject::connect(app, &QGuiApplication::focusWindowChanged, &Blocked(), [](QWindow* window) {
        if (Blocked().Contains(window))
            ReturnKeyboardLater();
    });
}

void ReturnKeyboardAfterPressOn(std::uintptr_t nativeId)
{
    if (QGuiApplication::modalWindow() && Blocked().Find(nativeId))
        ReturnKeyboardLater();
}
