// The keeper's shape: which pixels of the window are kept, read from what Qt painted and sent
// to the server as a difference (or as the whole shape where it changed both ways).

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <vector>

#include "platform/gdi_qt.h"
#include "platform/layered_keeper_qt.h"
#include "platform/x11_window.h"

namespace {

constexpr char kKeeperName[] = "tessalyLayeredKeeper";

// Over the desktop's picture, while the pointer is away from the window, the kept pixels are
// read, and the input shape changed, at most this often: what shows is painted at once, only
// which pixels take clicks lags behind, by less than this, and only until the pointer comes near
// (then each change goes out at once). Each change of the input shape costs the server and wakes
// the window manager, which copies it onto its frame; the clock's and the processor figure's
// changes of a few seconds go out as one. Where the pointer is, is asked at each refresh and
// answered by the next one without waiting for the server (a round trip would wake the program
// twice at every repaint); the pointer entering the window sends what waits at once.
constexpr int kPictureInputMs = 3000;
constexpr int kPointerMargin = 32;  // screen pixels around the window that count as near

}  // namespace

LayeredKeeper::LayeredKeeper(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QLatin1String(kKeeperName));
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this]() { Refresh(); });
    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.setInterval(0);
    connect(&m_pictureTimer, &QTimer::timeout, this, [this]() { ReconsiderPicture(); });
    m_inputTimer.setSingleShot(true);
    connect(&m_inputTimer, &QTimer::timeout, this, [this]() { Refresh(); });
}

LayeredKeeper* LayeredKeeperOf(const QWidget* window)
{
    return window ? window->findChild<LayeredKeeper*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void LayeredKeeper::StartKey(Color key)
{
    const bool wasOn = m_keyOn;
    const bool keyChanged = key != m_key;
    m_keyOn = true;
    if (!wasOn || keyChanged) {
        m_key = key;
        m_shape.Reset(QSize());  // read the whole window again and send all of its shape
    }
    if (!wasOn) {
        Watch(m_window);
        m_painted = QRegion();  // unwatched until now: what the store holds is not known
        if (!m_watchingCompositor && X11Active())
            m_watchingCompositor = X11WatchCompositor(this, [this]() { OnCompositorChanged(); });
        if (!m_watchingPicture && X11Active())
            m_watchingPicture = X11WatchRootPicture(this, [this]() { m_pictureTimer.start(); });
        if (!m_window->testAttribute(Qt::WA_TranslucentBackground) && X11Active() && X11HasCompositor()) {
            if (m_window->isVisible())
                RemakeShown();
            else
                MakeTranslucent();
        }
        ChooseTransparentKey();
    } else if (keyChanged && (m_transparent || m_picture)) {
        m_window->update();  // the old key's pixels are transparent or the picture in the store
        m_painted = QRegion();
    }
    m_dirty = QRegion(m_window->rect());
    Refresh();
}

void LayeredKeeper::StopKey()
{
    if (!m_keyOn)
        return;
    m_keyOn = false;
    m_timer.stop();
    m_pictureTimer.stop();
    m_inputTimer.stop();
    ForgetPointer();
    m_window->removeEventFilter(this);
    for (QWidget* child : m_window->findChildren<QWidget*>())
        child->removeEventFilter(this);
    ClearShape();
    if (m_transparent || m_picture) {
        m_transparent = false;
        m_picture = false;
        m_background = QImage();
        m_window->update();  // paint the key colour as it is again
    }
    m_cache = QImage();
    m_dirty = QRegion();
    m_shape.Reset(QSize());
    m_region = QRegion();
    X11Flush();
}

void LayeredKeeper::Refresh()
{
    m_timer.stop();
    // A hidden window has no pixels on the screen; it gets its shape as it is shown, from
    // what it looks like then, so the building done before the first show costs nothing here.
    if (!m_keyOn || m_dirty.isEmpty() || !m_window->isVisible())
        return;
    if (m_picture && m_applied && !m_whole && m_sinceInput.isValid()) {
        const qint64 wait = kPictureInputMs - m_sinceInput.elapsed();
        if (wait > 0 && !PointerNear()) {
            if (!m_inputTimer.isActive())
                m_inputTimer.start(static_cast<int>(wait));
            AskPointer();
            X11Flush();
            return;  // what was painted meanwhile is read then, at once
        }
    }
    m_inputTimer.stop();
    // Over the picture the question is answered by the next refresh; it goes out with this
    // one's requests, or alone as this one sends none.
    struct FlushAtEnd {
        bool on;
        ~FlushAtEnd()
        {
            if (on)
                X11Flush();
        }
    } flushAtEnd{m_picture};
    if (m_picture)
        AskPointer();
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
    if (m_picture)
        m_sinceInput.start();
    if (!pixels)
        pixels = &Rendered(bounds, deviceSize, ratio);

    QRect area = bounds;  // in the pixels of the shape
    if (deviceShape) {
        area = QRect(QPoint(qFloor(bounds.left() * ratio), qFloor(bounds.top() * ratio)),
                     QPoint(qCeil((bounds.right() + 1) * ratio) - 1, qCeil((bounds.bottom() + 1) * ratio) - 1));
    }
    // The store of a window that shows the key transparent, or the picture in its place, holds
    // no key colour any more: those pixels are the ones of alpha 0.
    const bool byAlpha = (m_transparent || m_picture) && pixels != &m_cache;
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
        // Over the desktop's picture the input shape costs the server no clip lists: there the
        // difference goes out both ways as two requests, and the whole window is never read
        // again for it.
        if (change.added.empty()) {
            X11CombineShape(m_window, X11ShapeOp::Subtract, change.removed, ShapeKind());
        } else if (change.removed.empty()) {
            X11CombineShape(m_window, X11ShapeOp::Union, change.added, ShapeKind());
        } else if (m_picture) {
            X11CombineShape(m_window, X11ShapeOp::Subtract, change.removed, ShapeKind());
            X11CombineShape(m_window, X11ShapeOp::Union, change.added, ShapeKind());
        } else {
            X11CombineShape(m_window, X11ShapeOp::Set, m_shape.Rects(), ShapeKind());
        }
    } else {
        QRegion removed, added;
        removed.setRects(change.removed.data(), static_cast<int>(change.removed.size()));
        added.setRects(change.added.data(), static_cast<int>(change.added.size()));
        m_region = (m_region - removed) | added;
        SetMask();
    }
    X11Flush();
}

// Over the picture: whether the pointer is near the window, from the answer to the question
// asked at an earlier refresh, or from the last answer while the newest is on its way.
bool LayeredKeeper::PointerNear()
{
    if (m_pointerInside)
        return true;
    if (m_pointerQuestion) {
        const X11PointerAnswer answer = X11TakePointerAnswer(m_window, m_pointerQuestion, kPointerMargin);
        if (answer != X11PointerAnswer::Pending) {
            m_pointerQuestion = 0;
            m_pointerNear = answer == X11PointerAnswer::Near;
        }
    }
    return m_pointerNear;
}

void LayeredKeeper::AskPointer()
{
    if (!m_pointerQuestion)
        m_pointerQuestion = X11AskPointer(m_window);
}

// The answer on its way is of no use any more (it is freed as it comes); until a new one, the
// pointer counts as near.
void LayeredKeeper::ForgetPointer()
{
    X11ForgetPointerQuestion(m_pointerQuestion);
    m_pointerQuestion = 0;
    m_pointerNear = true;
}

// The window's pixels as Qt last flushed them to the screen (its backing store, at the
// screen's resolution), once it has been painted whole since it was shown or resized; null
// before that or where the store is not an image. Reading them costs no second paint.
const QImage* LayeredKeeper::ShownPixels(QSize deviceSize) const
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
const QImage& LayeredKeeper::Rendered(const QRect& bounds, QSize deviceSize, qreal ratio)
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
void LayeredKeeper::ApplyShape()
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

void LayeredKeeper::SetMask()
{
    // An empty mask would mean no shape at all (the whole window shown); a window that is
    // all key colour gets a shape that lies entirely outside it instead.
    m_window->windowHandle()->setMask(m_region.isEmpty() ? QRegion(-1, -1, 1, 1) : m_region);
}

void LayeredKeeper::ClearShape()
{
    if (m_deviceShape)
        X11RemoveShape(m_window, ShapeKind());
    else if (QWindow* handle = m_window->windowHandle())
        handle->setMask(QRegion());
    m_applied = false;
}

