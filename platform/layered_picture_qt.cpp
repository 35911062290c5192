// The keeper's picture path: without a compositing manager, a window that does not stay on top
// of other windows shows the desktop's background picture in its key-coloured pixels, painted
// into the backing store before Qt flushes it, the way the desktop looks where nothing else lies
// behind a gadget. The window is not shaped; only its input shape follows the kept pixels, so
// clicks on the key still reach the window below. Changing the input shape makes the server
// recompute no clip lists, and the window manager copies no bounding shape onto its frame: the
// shape path's cost at every change of the clock's digits goes.
//
// A window that stays on top floats over other windows, which the picture would hide: it keeps
// the shape path, as does a desktop that publishes no picture. The picture is read again (only
// the part behind the window) when the window moves or changes size and when the root window's
// picture properties change; a picture that can no longer be read sends the window back to the
// shape path at once.

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QtMath>

#include <algorithm>

#include "platform/gdi_qt.h"
#include "platform/layered_keeper_qt.h"
#include "platform/x11_window.h"

bool LayeredKeeper::PictureWanted() const
{
    return X11Active() && !X11IsAbove(m_window) && !X11HasCompositor();
}

// Reads the part of the picture behind the window as it is placed now; false when there is
// none to read.
bool LayeredKeeper::ReadPicture()
{
    QImage pixels;
    if (!m_window->isVisible() || !X11ReadRootPicture(m_window, pixels))
        return false;
    m_background = std::move(pixels);
    return true;
}

// After a move, a resize, a new picture or a change of the stay-on-top state: the picture is
// read again and painted, or the window changes between the picture and the shape path.
void LayeredKeeper::ReconsiderPicture()
{
    m_pictureTimer.stop();
    if (!m_keyOn || m_transparent || !m_window->isVisible())
        return;  // a hidden window chooses as it is shown; under a compositor the key is transparent
    const bool picture = PictureWanted() && ReadPicture();
    if (picture != m_picture) {
        SwitchPicture(picture);
    } else if (picture) {
        m_window->update();
    }
}

// Changes the way of a window on the screen without showing, for a moment, what the old way
// leaves wrong: the pixels it keeps are known, so the new shape goes out at once.
void LayeredKeeper::SwitchPicture(bool on)
{
    const std::vector<QRect> kept = m_shape.Rects();
    const bool shaped = m_applied && m_deviceShape;
    if (on) {
        // The key is painted from the picture while the bounding shape still cuts it out, then
        // the whole window shows, only its input shape following.
        if (m_applied && !shaped)
            ClearShape();
        m_picture = true;
        m_painted = QRegion();
        m_window->repaint();
        if (shaped) {
            X11CombineShape(m_window, X11ShapeOp::Set, kept, X11ShapeKind::Input);
            X11RemoveShape(m_window, X11ShapeKind::Bounding);
        }
    } else {
        // The picture's pixels are cut out first, then the key colour is painted as it is.
        if (shaped) {
            X11CombineShape(m_window, X11ShapeOp::Set, kept, X11ShapeKind::Bounding);
            X11RemoveShape(m_window, X11ShapeKind::Input);
        } else if (m_applied) {
            ClearShape();
        }
        m_picture = false;
        m_background = QImage();
        m_window->update();
    }
    ForgetPointer();
    X11Flush();
    m_sinceInput.invalidate();
    m_whole = !shaped;
    m_painted = QRegion();
    m_dirty = QRegion(m_window->rect());
    m_timer.start();
}

// Paints the picture into the key colour's pixels of the painted region (window coordinates) of
// the backing store. Their alpha byte is left 0, which the server ignores on a window without a
// compositor: the shape is read from it, as the key colour is gone from the store.
void LayeredKeeper::PaintKeyFromPicture(const QRegion& painted)
{
    QBackingStore* store = m_window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const QRgb key = 0xFF000000u | (QColorOf(m_key).rgb() & 0x00FFFFFFu);
    const qreal ratio = std::max<qreal>(1.0, m_window->devicePixelRatioF());
    const QRect bounds = image->rect();
    const QRect known = m_background.rect();
    for (const QRect& r : painted) {
        const QRect area = QRect(QPoint(qFloor(r.left() * ratio), qFloor(r.top() * ratio)),
                                 QPoint(qCeil((r.right() + 1) * ratio) - 1, qCeil((r.bottom() + 1) * ratio) - 1)) &
                           bounds;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
            const auto* picture =
                y < known.height() ? reinterpret_cast<const QRgb*>(m_background.constScanLine(y)) : nullptr;
            for (int x = area.left(); x <= area.right(); ++x) {
                if (line[x] != key)
                    continue;
                // Past the picture read (a resize whose new picture is on its way): black for now.
                line[x] = picture && x < known.width() ? picture[x] & 0x00FFFFFFu : 0u;
            }
        }
    }
}
