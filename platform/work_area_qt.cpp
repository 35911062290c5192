// The work area. On X11 the work area is what the window manager publishes
// (_NET_WORKAREA, the desktop minus its panels) within the screens as they are now; elsewhere,
// and when it publishes nothing, the primary screen's available geometry. X11 speaks in the
// screen's own pixels, Qt's window positions in logical pixels: the area is converted here, once.
// A watcher follows the screens and the window manager's properties and tells the windows when
// the area has changed.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/window_internal_qt.h"
#include "platform/work_area.h"
#include "platform/x11_desktop.h"
#include "platform/x11_window.h"

namespace {

std::optional<Rect> g_testArea;

Rect Intersection(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return {};
    return r;
}

bool IsEmpty(const Rect& r) { return r.Width() <= 0 || r.Height() <= 0; }

Rect RectOf(const QRect& r) { return Rect::FromXywh(r.x(), r.y(), r.width(), r.height()); }

Rect DesktopWorkArea()
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const Rect available = screen ? RectOf(screen->availableGeometry()) : Rect{};
    if (!X11Active())
        return available;
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint(0, 0);
    const double factor = screen ? screen->devicePixelRatio() : 1.0;
    const auto logical = [&](const Rect& device) { return LogicalFromDevicePixels(device, {origin.x(), origin.y()}, factor); };

    // The root window is the screens as they are now; the window manager's area may still be
    // the one from before a screen shrank, and so may the toolkit's view of the screens.
    Size root;
    const bool haveRoot = X11ReadRootSize(root);
    const Rect rootArea{0, 0, root.cx, root.cy};
    Rect device;
    if (X11ReadWorkArea(device)) {
        if (haveRoot)
            device = Intersection(device, rootArea);
        if (!IsEmpty(device))
            return logical(device);
    }
    if (!haveRoot)
        return available;
    const Rect inside = Intersection(available, logical(rootArea));
    return IsEmpty(inside) ? logical(rootArea) : inside;
}

Rect CurrentWorkArea() { return g_testArea ? *g_testArea : DesktopWorkArea(); }

// Follows everything that can change the work area: the toolkit's screens and their geometry,
// and on X11 the window manager's properties and RandR's events. Each burst of changes is looked
// at once, after the events that came with it, and only a work area that really changed is told.
class WorkAreaWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    WorkAreaWatcher() : QObject(QCoreApplication::instance())
    {
        m_known = CurrentWorkArea();
        m_check.setSingleShot(true);
        m_check.setInterval(0);
        connect(&m_check, &QTimer::timeout, this, &WorkAreaWatcher::CheckNow);
        auto* app = qGuiApp;
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            Follow(screen);
            Schedule();
        });
        connect(app, &QGuiApplication::screenRemoved, this, &WorkAreaWatcher::Schedule);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &WorkAreaWatcher::Schedule);
        for (QScreen* screen : QGuiApplication::screens())
            Follow(screen);
        if (X11Active()) {
            X11FollowDesktopChanges();
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType == "xcb_generic_event_t" && X11IsDesktopChange(message))
            Schedule();
        return false;
    }

    void CheckNow()
    {
        const Rect area = CurrentWorkArea();
        if (area == m_known)
            return;
        m_known = area;
        TellWindows(area);
    }

private:
    void Follow(QScreen* screen)
    {
        connect(screen, &QScreen::geometryChanged, this, &WorkAreaWatcher::Schedule);
        connect(screen, &QScreen::availableGeometryChanged, this, &WorkAreaWatcher::Schedule);
    }

    void Schedule()
    {
        if (!m_check.isActive())
            m_check.start();
    }

    static void TellWindows(const Rect& area)
    {
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            windows.emplace_back(widget);
        for (const QPointer<QWidget>& widget : windows) {
            CWindow::Impl* impl = widget ? ImplOfWidget(widget) : nullptr;
            if (!impl || !impl->IsTopLevel() || impl->destroyed)
                continue;
            ImplRef keep(impl);
            SendToImpl(impl, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
            // An owned window follows its owner's place and the desktop's, not a rule of its own:
            // once shown, it is kept wholly on the desktop.
            if (impl->destroyed || !impl->owner || !impl->window || !impl->widget->isVisible())
                continue;
            Rect r;
            impl->window->GetWindowRect(r);
            const Point p = PositionInside(r.left, r.top, {r.Width(), r.Height()}, area);
            if (p != r.TopLeft())
                impl->window->MoveWindow(p.x, p.y, r.Width(), r.Height(), true);
        }
    }

    QTimer m_check;
    Rect m_known{};
};

WorkAreaWatcher* Watcher()
{
    static QPointer<WorkAreaWatcher> watcher;
    if (!watcher && qGuiApp)
        watcher = new WorkAreaWatcher;
    return watcher;
}

}  // namespace

Rect GetWorkArea()
{
    if (!qGuiApp)
        return {};
    Watcher();
    return CurrentWorkArea();
}

void SetWorkAreaForTesting(const Rect* area)
{
    if (area)
        g_testArea = *area;
    else
        g_testArea.reset();
    if (WorkAreaWatcher* watcher = Watcher())
        watcher->CheckNow();
}
