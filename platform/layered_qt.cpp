// Opacity through setWindowOpacity (the window manager's opacity property, shown by a
// compositor) and the colour key through QWidget::setMask (the X bounding shape).
//
// The shape is kept true as the window repaints: a keeper object watches the paint events of the
// window and its children and collects what they painted. When the window's repaint has been
// flushed (the top-level update request), it renders just that part again into its own copy of
// the window, with the mask ignored, and replaces the shape there by the pixels that are not the
// key colour. Nothing is recomputed while the window paints nothing, and the recomputation posts
// no events in that path, so it cannot feed an idle loop. A paint that comes outside an update
// request (a synchronous repaint) is picked up by a zero-time timer.

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "platform/desktop.h"
#include "platform/gdi_qt.h"
#include "platform/layered_qt.h"
#include "platform/window.h"
#include "platform/window_impl_qt.h"
#include "platform/x11_window.h"

namespace {

constexpr char kKeeperName[] = "tessalyLayeredKeeper";

class LayeredKeeper : public QObject {
public:
    explicit LayeredKeeper(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kKeeperName));
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this]() { Refresh(); });
    }

    LayeredState state;
    int refreshes = 0;

    void StartKey(Color key)
    {
        const bool wasOn = m_keyOn;
        m_keyOn = true;
        if (!wasOn || key != m_key) {
            m_key = key;
            m_cache = QImage();
        }
        if (!wasOn)
            Watch(m_window);
        m_dirty = QRegion(m_window->rect());
        Refresh();
    }

    void StopKey()
    {
        if (!m_keyOn)
            return;
        m_keyOn = false;
        m_timer.stop();
        m_window->removeEventFilter(this);
        for (QWidget* child : m_window->findChildren<QWidget*>())
            child->removeEventFilter(this);
        m_cache = QImage();
        m_dirty = QRegion();
        m_window->clearMask();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                Watch(child);
            break;
        case QEvent::Paint:
            if (!m_rendering) {
                auto* widget = static_cast<QWidget*>(watched);
                const QPoint offset = widget == m_window ? QPoint() : widget->mapTo(m_window, QPoint());
                m_dirty += static_cast<QPaintEvent*>(event)->region().translated(offset);
                if (m_syncing == 0)
                    m_timer.start();
            }
            break;
        case QEvent::Resize:
            if (watched == m_window) {
                m_cache = QImage();
                m_dirty = QRegion(m_window->rect());
                m_timer.start();
            }
            break;
        case QEvent::UpdateRequest:
            if (watched == m_window && !m_rendering) {
                // Let the window flush its repaint first, then follow it with the shape.
                ++m_syncing;
                static_cast<QObject*>(m_window)->event(event);
                --m_syncing;
                Refresh();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    void Refresh()
    {
        m_timer.stop();
        if (!m_keyOn || m_dirty.isEmpty())
            return;
        const QRect full = m_window->rect();
        QRect bounds = m_dirty.boundingRect() & full;
        m_dirty = QRegion();
        if (m_cache.size() != full.size()) {
            m_cache = QImage(full.size(), QImage::Format_RGB32);
            m_cache.fill(Qt::black);
            m_shape = QRegion();
            bounds = full;
        }
        if (bounds.isEmpty())
            return;
        ++refreshes;
        m_rendering = true;
        {
            QPainter painter(&m_cache);
            // A shaped window renders shifted unless the mask is ignored.
            m_window->render(&painter, bounds.topLeft(), QRegion(bounds),
                             QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
        }
        m_rendering = false;

        const QImage part = m_cache.copy(bounds);
        const QBitmap kept = QBitmap::fromImage(part.createMaskFromColor(QColorOf(m_key).rgb(), Qt::MaskInColor));
        const QRegion shape = (m_shape - QRegion(bounds)) | QRegion(kept).translated(bounds.topLeft());
        if (shape == m_shape && !m_window->mask().isEmpty())
            return;
        m_shape = shape;
        // An empty mask would mean no shape at all (the whole window shown); a window that is
        // all key colour gets a shape that lies entirely outside it instead.
        m_window->setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
        X11Flush();
    }

    QWidget* m_window;
    QTimer m_timer;
    bool m_keyOn = false;
    bool m_rendering = false;
    int m_syncing = 0;
    Color m_key = 0;
    QImage m_cache;    // the window as last rendered, mask ignored
    QRegion m_shape;   // the non-key pixels of m_cache
    QRegion m_dirty;   // painted since the last refresh, in window coordinates
};

LayeredKeeper* KeeperOf(const QWidget* window)
{
    return window ? window->findChild<LayeredKeeper*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool ApplyThroughWindow(CWindow* window, Color key, std::uint8_t alpha, std::uint32_t flags)
{
    // Only windows with the layered style take layered attributes.
    if (!window || !window->IsWindow() || !(window->GetWindowLong(GWL_EXSTYLE) & WS_EX_LAYERED))
        return false;
    window->ApplyLayeredAttributes(key, alpha, flags);
    return true;
}

}  // namespace

bool ApplyLayeredToWidget(QWidget* widget, Color key, std::uint8_t alpha, std::uint32_t flags)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window)
        return false;
    LayeredKeeper* keeper = KeeperOf(window);
    if (!keeper) {
        if (flags == 0)
            return true;  // nothing was applied and nothing is asked for
        keeper = new LayeredKeeper(window);
    }
    keeper->state = {flags & (LWA_COLORKEY | LWA_ALPHA), key & 0xFFFFFF, alpha};
    window->setWindowOpacity((flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
    if (flags & LWA_COLORKEY)
        keeper->StartKey(key & 0xFFFFFF);
    else
        keeper->StopKey();
    X11Flush();  // changes made from a timer would otherwise wait for other traffic
    return true;
}

LayeredState LayeredStateOf(const QWidget* widget)
{
    const LayeredKeeper* keeper = widget ? KeeperOf(widget->window()) : nullptr;
    return keeper ? keeper->state : LayeredState{};
}

int ColorKeyRefreshCount(const QWidget* widget)
{
    const LayeredKeeper* keeper = widget ? KeeperOf(widget->window()) : nullptr;
    return keeper ? keeper->refreshes : 0;
}

LayeredAttributesFn LookupLayeredAttributes()
{
    // Without X11 (the offscreen platform of the tests) the attributes are still recorded.
    if (X11Active() && !X11HasShapeExtension() && !X11HasCompositor())
        return nullptr;
    return &ApplyThroughWindow;
}
