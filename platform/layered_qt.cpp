// Opacity through setWindowOpacity (the window manager's opacity property, shown by a
// compositor) and the colour key through the shape of the platform window (the X bounding shape,
// which also lets clicks through the cut-out pixels; QWindow::setMask where there is no X11).
//
// On X11 the shape is set through the shape extension in the screen's own pixels, so that at a
// scale factor above 1 it hugs the finer text exactly (a QWindow mask only has logical pixels),
// and so that a change can be sent as a difference.
//
// The shape goes on the QWindow, not on the QWidget: a widget mask also clips Qt's own painting,
// so a cut-out area would never be painted, and never reported as painted, again; text that moves
// into the key-coloured background would stay invisible. With the shape outside Qt's painting
// every change shows up as a paint event.
//
// The shape is kept true as the window repaints: a keeper object watches the paint, move and
// show events of the window and its children and collects what changed. When the window's
// repaint has been flushed (the top-level update request), it reads just that part of what Qt
// painted (the backing store, at the screen's resolution; a render of its own only where the
// store is not known to hold the whole window yet), compares it with the pixels it keeps, and
// sends nothing when no pixel changed between key colour and not. Each change costs the X server
// (and the window manager, which copies the shape onto its frame) a recomputation of the whole
// shape's clip lists, so it goes out as one request: the difference where pixels were only added
// or only removed, the whole shape in Y-X bands (which the server takes without sorting)
// otherwise. Nothing is recomputed while the window paints nothing, and the recomputation posts
// no events in that path, so it cannot feed an idle loop. A change that comes outside an update
// request (a synchronous repaint, a move) is picked up by a zero-time timer.
//
// Where a compositing manager runs, the window is instead made a 32-bit (ARGB) window when the
// key is switched on, each paint of it turns the key colour's pixels fully transparent in the
// backing store before Qt flushes them, and only the input shape follows the kept pixels, so that
// clicks still go through the cut-out ones. The bounding shape stays the whole window: changing
// the input shape costs the server no recomputation of clip lists, and the window manager does
// not copy it onto its frame's bounding shape. The window becomes 32-bit only once the key is
// on (the opaque window stays as it was): a window not shown yet gets a new platform window, a
// shown one keeps the shape path until it is shown again. Whether a compositor runs is asked
// when the key is switched on and at every show; without one the 32-bit window takes the shape
// path, with the key colour painted as it is.

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>

#include "platform/color_key_shape.h"
#include "platform/gdi_qt.h"
#include "platform/layered.h"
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
            m_shape.Reset(QSize());  // read the whole window again and send all of its shape
        }
        if (!wasOn) {
            Watch(m_window);
            m_painted = QRegion();  // unwatched until now: what the store holds is not known
            if (!m_window->isVisible() && !m_window->testAttribute(Qt::WA_TranslucentBackground) && X11Active() &&
                X11HasCompositor())
                MakeTranslucent();
            ChooseTransparentKey();
        } else if (key != m_key && m_transparent) {
            m_window->update();  // the old key's pixels are transparent in the store
            m_painted = QRegion();
        }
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
        ClearShape();
        if (m_transparent) {
            m_transparent = false;
            m_window->update();  // paint the key colour as it is again
        }
        m_cache = QImage();
        m_dirty = QRegion();
        m_shape.Reset(QSize());
        m_region = QRegion();
        X11Flush();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Dialogs and menus parented to the window are windows of their own: not our pixels.
        if (watched != m_window && (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != m_window))
            return false;
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                Watch(child);
            break;
        case QEvent::Paint:
            if (!m_rendering) {
                auto* widget = static_cast<QWidget*>(watched);
                const QPoint offset = widget == m_window ? QPoint() : widget->mapTo(m_window, QPoint());
                const QRegion painted = static_cast<QPaintEvent*>(event)->region().translated(offset);
                m_dirty += painted;
                if (!m_painted.contains(m_window->rect()))
                    m_painted += painted;
                if (m_syncing == 0)
                    m_timer.start();
                if (m_transparent) {
                    // Paint first, then make what came out as the key colour transparent before
                    // the store is flushed; a child painted later is made so after its own paint.
                    static_cast<QObject*>(watched)->event(event);
                    ClearKeyPixels(painted);
                    return true;
                }
            }
            break;
        case QEvent::Resize:
            if (watched == m_window) {
                // The copy is replaced in the next refresh, never here: rendering a window
                // that was not shown yet delivers its pending resize while the copy is painted.
                m_dirty = QRegion(m_window->rect());
                m_painted = QRegion();
                m_timer.start();
                break;
            }
            [[fallthrough]];
        case QEvent::Show:
            if (watched == m_window) {
                // Sent before the window is mapped: it is mapped with its shape, or with nothing
                // of it shown until its first paint gives the pixels of its shape.
                ChooseTransparentKey();
                m_dirty = QRegion(m_window->rect());
                m_painted = QRegion();
                m_awaitingPaint = true;
                Refresh();
                break;
            }
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Hide:
            // A moved child is blitted to its new place without a paint event of its own: both
            // its old and its new place change.
            if (watched != m_window) {
                auto* widget = static_cast<QWidget*>(watched);
                QRect now = widget->geometry();
                QRect before = now;
                if (event->type() == QEvent::Move)
                    before.moveTopLeft(static_cast<QMoveEvent*>(event)->oldPos());
                else if (event->type() == QEvent::Resize)
                    before.setSize(static_cast<QResizeEvent*>(event)->oldSize());
                const QPoint offset = widget->parentWidget() && widget->parentWidget() != m_window
                                          ? widget->parentWidget()->mapTo(m_window, QPoint())
                                          : QPoint();
                m_dirty += QRegion(now.translated(offset)) | QRegion(before.translated(offset));
                m_timer.start();
            }
            break;
        case QEvent::ChildRemoved:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
                child && !child->isWindow()) {
                m_dirty = QRegion(m_window->rect());
                m_timer.start();
            }
            break;
        case QEvent::WinIdChange:
            if (watched == m_window && m_applied)
                ApplyShape();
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
        if (widget != m_window && widget->isWindow())
            return;
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            if (child->window() == m_window)
                child->installEventFilter(this);
        }
    }

    void Refresh()
    {
        m_timer.stop();
        // A hidden window has no pixels on the screen; it gets its shape as it is shown, from
        // what it looks like then, so the building done before the first show costs nothing here.
        if (!m_keyOn || m_dirty.isEmpty() || !m_window->isVisible())
            return;
        const QRect full = m_window->rect();
        QRect bounds = m_dirty.boundingRect() & full;
        m_dirty = QRegion();
        // The window is read at the screen's resolution (twice the window's size at a scale
        // factor of 2), where its text is drawn finer than its logical pixels. On X11 the shape
        // follows those pixels; elsewhere only the logical ones.
        const qreal ratio = std::max<qreal>(1.0, m_window->devicePixelRatioF());
        const QSize deviceSize(qCeil(full.width() * ratio), qCeil(full.height() * ratio));
        const bool deviceShape = X11Active();
        const QSize shapeSize = deviceShape ? deviceSize : full.size();
        if (m_shape.Size() != shapeSize || m_ratio != ratio || m_deviceShape != deviceShape) {
            m_shape.Reset(shapeSize);
            m_ratio = ratio;
            m_deviceShape = deviceShape;
            m_region = QRegion();
            m_whole = true;
            bounds = full;
        }
        if (bounds.isEmpty())
            return;
        const QImage* pixels = ShownPixels(deviceSize);
        if (!pixels && m_awaitingPaint && m_painted.isEmpty()) {
            // Shown but not painted yet: rendering the whole window now would paint it twice
            // before it appears. It shows nothing until its first paint, then its shape (or, on a
            // platform whose store is no image, the shape of a render made after that paint).
            m_dirty = QRegion(full);
            if (m_whole || !m_applied)
                ApplyShape();
            return;
        }
        m_awaitingPaint = false;
        ++refreshes;
        if (!pixels)
            pixels = &Rendered(bounds, deviceSize, ratio);

        QRect area = bounds;  // in the pixels of the shape
        if (deviceShape) {
            area = QRect(QPoint(qFloor(bounds.left() * ratio), qFloor(bounds.top() * ratio)),
                         QPoint(qCeil((bounds.right() + 1) * ratio) - 1, qCeil((bounds.bottom() + 1) * ratio) - 1));
        }
        // The store of a window that shows the key transparent holds no key colour any more.
        const bool byAlpha = m_transparent && pixels != &m_cache;
        const ColorKeyShape::Change change =
            byAlpha ? m_shape.Update(*pixels, area, 0, 1.0, 0xFF000000u)
                    : m_shape.Update(*pixels, area, QColorOf(m_key).rgb(), deviceShape ? 1.0 : ratio);
        if (m_whole || !m_applied) {
            ApplyShape();
            return;
        }
        if (change.Empty())
            return;  // the paint changed colours, not which pixels are kept
        if (deviceShape) {
            // Every change of the shape makes the server (and the window manager, which copies
            // the shape onto its frame) recompute the window's clip lists, at a cost that grows
            // with the whole shape, not with what changed: one request per change, carrying
            // only the difference where it goes one way, the whole shape where it goes both.
            if (change.added.empty())
                X11CombineShape(m_window, X11ShapeOp::Subtract, change.removed, ShapeKind());
            else if (change.removed.empty())
                X11CombineShape(m_window, X11ShapeOp::Union, change.added, ShapeKind());
            else
                X11CombineShape(m_window, X11ShapeOp::Set, m_shape.Rects(), ShapeKind());
        } else {
            QRegion removed, added;
            removed.setRects(change.removed.data(), static_cast<int>(change.removed.size()));
            added.setRects(change.added.data(), static_cast<int>(change.added.size()));
            m_region = (m_region - removed) | added;
            SetMask();
        }
        X11Flush();
    }

    // The window's pixels as Qt last flushed them to the screen (its backing store, at the
    // screen's resolution), once it has been painted whole since it was shown or resized; null
    // before that or where the store is not an image. Reading them costs no second paint.
    const QImage* ShownPixels(QSize deviceSize) const
    {
        if (!m_painted.contains(m_window->rect()) || !m_window->windowHandle() ||
            !m_window->windowHandle()->isExposed())
            return nullptr;
        QBackingStore* store = m_window->backingStore();
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image)
            return nullptr;
        const auto* image = static_cast<const QImage*>(device);
        const QImage::Format format = image->format();
        if (image->size() != deviceSize ||
            (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
             format != QImage::Format_ARGB32_Premultiplied))
            return nullptr;
        return image;
    }

    // The bounds of the window rendered as painted, whatever shape it has now, into a copy of
    // the whole window at the screen's resolution.
    const QImage& Rendered(const QRect& bounds, QSize deviceSize, qreal ratio)
    {
        if (m_cache.size() != deviceSize || m_cache.devicePixelRatio() != ratio) {
            m_cache = QImage(deviceSize, QImage::Format_RGB32);
            m_cache.setDevicePixelRatio(ratio);
            m_cache.fill(Qt::black);
        }
        m_rendering = true;
        {
            QPainter painter(&m_cache);
            m_window->render(&painter, bounds.topLeft(), QRegion(bounds),
                             QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
        }
        m_rendering = false;
        return m_cache;
    }

    // Sends the whole shape.
    void ApplyShape()
    {
        m_window->winId();  // the shape belongs to the platform window, which may not exist yet
        if (!m_window->windowHandle())
            return;
        const std::vector<QRect> rects = m_shape.Rects();
        if (m_deviceShape) {
            X11CombineShape(m_window, X11ShapeOp::Set, rects, ShapeKind());
        } else {
            m_region.setRects(rects.data(), static_cast<int>(rects.size()));
            SetMask();
        }
        m_whole = false;
        m_applied = true;
        X11Flush();
    }

    void SetMask()
    {
        // An empty mask would mean no shape at all (the whole window shown); a window that is
        // all key colour gets a shape that lies entirely outside it instead.
        m_window->windowHandle()->setMask(m_region.isEmpty() ? QRegion(-1, -1, 1, 1) : m_region);
    }

    void ClearShape()
    {
        if (m_deviceShape)
            X11RemoveShape(m_window, ShapeKind());
        else if (QWindow* handle = m_window->windowHandle())
            handle->setMask(QRegion());
        m_applied = false;
    }

    X11ShapeKind ShapeKind() const { return m_transparent ? X11ShapeKind::Input : X11ShapeKind::Bounding; }

    // Gives a window that was not shown yet a 32-bit platform window: the visual is chosen when
    // the X window is made, so the one made for the opaque window goes. Its window-manager states
    // are written into the new one.
    void MakeTranslucent()
    {
        m_window->setAttribute(Qt::WA_TranslucentBackground);
        QWindow* handle = m_window->windowHandle();
        if (handle && handle->handle()) {
            handle->destroy();
            m_window->winId();
            X11ReapplyStates(m_window);
        }
    }

    // Shows the key transparent where the window is 32-bit and a compositor shows its alpha;
    // otherwise cuts it out with the bounding shape. A change of way sends the whole shape again
    // from a full repaint.
    void ChooseTransparentKey()
    {
        const bool transparent = m_window->testAttribute(Qt::WA_TranslucentBackground) && X11Active() &&
                                 X11HasCompositor() && X11HasAlphaVisual(m_window);
        if (transparent == m_transparent)
            return;
        if (m_applied)
            ClearShape();
        m_transparent = transparent;
        m_whole = true;
        m_painted = QRegion();
        m_dirty = QRegion(m_window->rect());
        m_window->update();
    }

    // Turns the key colour's pixels in the painted region (window coordinates) of the backing
    // store fully transparent.
    void ClearKeyPixels(const QRegion& painted)
    {
        QBackingStore* store = m_window->backingStore();
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image)
            return;
        auto* image = static_cast<QImage*>(device);
        if (image->format() != QImage::Format_ARGB32_Premultiplied)
            return;
        const QRgb key = 0xFF000000u | (QColorOf(m_key).rgb() & 0x00FFFFFFu);
        const qreal ratio = std::max<qreal>(1.0, m_window->devicePixelRatioF());
        const QRect bounds = image->rect();
        for (const QRect& r : painted) {
            const QRect area = QRect(QPoint(qFloor(r.left() * ratio), qFloor(r.top() * ratio)),
                                     QPoint(qCeil((r.right() + 1) * ratio) - 1, qCeil((r.bottom() + 1) * ratio) - 1)) &
                               bounds;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (line[x] == key)
                        line[x] = 0;
                }
            }
        }
    }

    QWidget* m_window;
    QTimer m_timer;
    bool m_keyOn = false;
    bool m_rendering = false;
    bool m_applied = false;
    bool m_whole = true;         // the next change sends the whole shape
    bool m_awaitingPaint = false;  // shown, and its shape waits for its first paint
    bool m_deviceShape = false;  // the shape is in the screen's pixels and set through X11
    bool m_transparent = false;  // the key is painted transparent; the shape is the input shape
    int m_syncing = 0;
    qreal m_ratio = 1.0;
    Color m_key = 0;
    ColorKeyShape m_shape;  // which pixels the window keeps, in the pixels of the shape
    QRegion m_region;       // the same as a Qt window mask, where the shape is not set through X11
    QImage m_cache;         // the window as last rendered, mask ignored (only before it is shown whole)
    QRegion m_dirty;        // painted since the last refresh, in window coordinates
    QRegion m_painted;      // painted since the window was shown or resized, in window coordinates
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
