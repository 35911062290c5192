// The keeper's transparent path: where a compositing manager runs, a 32-bit (ARGB) window whose
// key-coloured pixels are painted fully transparent, with only the input shape following the
// kept pixels for click-through. It follows the compositor as it comes and goes: without one
// the server shows the transparent pixels black, so the window goes back to the bounding shape at
// once; with one again it returns to the cheaper transparent path.

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <vector>

#include "platform/gdi_qt.h"
#include "platform/layered_keeper_qt.h"
#include "platform/x11_window.h"

// Gives a window that is not shown a 32-bit platform window: the visual is chosen when the X
// window is made, so the one made for the opaque window goes. Its window-manager states are
// written into the new one.
void LayeredKeeper::MakeTranslucent()
{
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    QWindow* handle = m_window->windowHandle();
    if (handle && handle->handle()) {
        handle->destroy();
        m_window->winId();
        X11ReapplyStates(m_window);
    }
}

namespace {

// QWidget::destroy is protected; this names it for a widget of any class.
struct WidgetDestroyer : QWidget {
    using QWidget::destroy;
};

}  // namespace

// The same for a window on the screen: it is hidden, its platform window and backing store go
// (both were made for the opaque visual), and it is made anew and shown again at the same place
// without taking the focus from another window. Its states come back with the show, the windows
// it owns are given to the new platform window, and it gets the focus back if it had it.
void LayeredKeeper::RemakeShown()
{
    const QPoint place = m_window->pos();
    const bool active = m_window->isActiveWindow();
    const bool quiet = m_window->testAttribute(Qt::WA_ShowWithoutActivating);
    std::vector<QPointer<QWindow>> owned;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->transientParent() && window->transientParent() == m_window->windowHandle())
            owned.emplace_back(window);
    }
    if (m_applied)
        ClearShape();  // the old X window goes; nothing is applied to the new one yet
    m_window->hide();
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    (m_window->*(&WidgetDestroyer::destroy))(true, true);
    m_window->winId();
    for (const QPointer<QWindow>& window : owned) {
        if (window)
            window->setTransientParent(m_window->windowHandle());
    }
    m_window->move(place);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    m_window->show();
    m_window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    X11ReapplyStates(m_window);
    X11RetargetOwnedWindows(m_window);
    if (active)
        m_window->activateWindow();
    X11Flush();
}

// Shows the key transparent where the window is 32-bit and a compositor shows its alpha;
// otherwise cuts it out with the bounding shape. A change of way sends the whole shape again
// from a full repaint. Used where the window is about to be shown, or not shown yet.
void LayeredKeeper::ChooseTransparentKey()
{
    const bool transparent = m_window->testAttribute(Qt::WA_TranslucentBackground) && X11Active() &&
                             X11HasCompositor() && X11HasAlphaVisual(m_window);
    // Without a compositor, the desktop's picture where it has one and the window is not on top.
    const bool picture = !transparent && PictureWanted() && ReadPicture();
    if (transparent == m_transparent && picture == m_picture) {
        if (picture)
            m_window->update();  // the picture behind it may be another one now
        return;
    }
    if (m_applied)
        ClearShape();
    m_transparent = transparent;
    m_picture = picture;
    if (!picture)
        m_background = QImage();
    m_whole = true;
    m_painted = QRegion();
    m_dirty = QRegion(m_window->rect());
    m_window->update();
}

// Changes the way of a window on the screen without showing, for a moment, what the old way
// leaves wrong: the pixels it keeps are already known, so the new shape goes out at once.
void LayeredKeeper::SwitchShownWay(bool transparent)
{
    const std::vector<QRect> kept = m_shape.Rects();
    const bool shaped = m_applied && m_deviceShape;
    if (!transparent) {
        // The compositor quit: the transparent pixels now show black. They are cut out with the
        // bounding shape first, then the key colour is painted as it is again.
        if (shaped) {
            X11CombineShape(m_window, X11ShapeOp::Set, kept, X11ShapeKind::Bounding);
            X11RemoveShape(m_window, X11ShapeKind::Input);
        } else if (m_applied) {
            ClearShape();
        }
        m_transparent = false;
        X11Flush();
        m_window->update();
    } else {
        // A compositor came: the key is made transparent in the store while the bounding shape
        // still cuts it out, then the whole window shows, only its input shape following. A
        // window that showed the picture already has only its input shape.
        if (m_applied && !shaped)
            ClearShape();
        m_picture = false;
        m_background = QImage();
        m_transparent = true;
        m_painted = QRegion();
        m_window->repaint();
        if (shaped) {
            X11CombineShape(m_window, X11ShapeOp::Set, kept, X11ShapeKind::Input);
            X11RemoveShape(m_window, X11ShapeKind::Bounding);
        }
        X11Flush();
    }
    m_whole = !shaped;
    m_painted = QRegion();
    m_dirty = QRegion(m_window->rect());
    m_timer.start();
}

void LayeredKeeper::OnCompositorChanged()
{
    if (!m_keyOn)
        return;
    const bool compositor = X11HasCompositor();
    if (compositor && !m_window->testAttribute(Qt::WA_TranslucentBackground)) {
        // Keyed while no compositor ran: an opaque X window, which a new one replaces.
        if (m_window->isVisible())
            RemakeShown();
        else
            MakeTranslucent();
        return;
    }
    if (!m_window->isVisible())
        return;  // the way is chosen as it is shown
    const bool transparent = compositor && X11HasAlphaVisual(m_window);
    if (transparent != m_transparent)
        SwitchShownWay(transparent);
    if (!transparent)
        ReconsiderPicture();  // without a compositor the desktop's picture may take its place
}

// Turns the key colour's pixels in the painted region (window coordinates) of the backing
// store fully transparent.
void LayeredKeeper::ClearKeyPixels(const QRegion& painted)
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
