// Geometry of windows: the client area inside the frame and the edges, moves and resizes with
// their WM_MOVE and WM_SIZE, and the conversions between screen and client coordinates.

#include <QWidget>

#include <algorithm>

#include "platform/window_internal_qt.h"

namespace {

// The width goes in the low 16 bits and the height in the high 16: 300 x 200 gives 0x00C8012C.
// Both are made unsigned before the shift and masked, so that neither spills into the other's
// half.
LParam PackSize(int w, int h)
{
    return static_cast<LParam>((static_cast<std::uint32_t>(w) & 0xFFFF) | ((static_cast<std::uint32_t>(h) & 0xFFFF) << 16));
}

LParam PackPoint(QPoint p) { return msg::LParamFromPoint({p.x(), p.y()}); }

}  // namespace

int CWindow::Impl::ClientInset() const
{
    // Top-level windows, edits and trackbars report no inset here; a top-level frame is accounted
    // for through frameWidth instead.
    if (kind != WindowKind::Static && kind != WindowKind::Button)
        return 0;
    int inset = (style & WS_BORDER) ? 1 : 0;
    // The client edge takes precedence over the static edge, so the two never add up; WS_BORDER
    // comes on top. A button with a border and a client edge gets 1 + 2 = 3.
    if (exStyle & WS_EX_CLIENTEDGE)
        inset += 2;
    else if ((exStyle & WS_EX_STATICEDGE) || (kind == WindowKind::Static && (style & SS_SUNKEN)))
        inset += 1;
    return inset;
}

QPoint CWindow::Impl::ClientOriginOnScreen() const
{
    if (IsTopLevel()) {
        // Qt's geometry() leaves out the window manager's frame, so its corner already is the
        // client corner.
        if (IsDecorated(style))
            return widget->geometry().topLeft();
        // Taken from the stored frame, not from the widget: a frame at (100, 50) with frameWidth 3
        // gives (103, 53).
        return frame.topLeft() + QPoint(frameWidth, frameWidth);
    }
    // A child's position is relative to its parent, so the origin is summed up recursively until a
    // top-level window ends the chain.
    const CWindow::Impl* parent = ParentImpl(this);
    const QPoint parentOrigin = parent ? parent->ClientOriginOnScreen() : QPoint(0, 0);
    const int inset = ClientInset();
    return parentOrigin + widget->pos() + QPoint(inset, inset);
}

QSize CWindow::Impl::ClientSize() const
{
    if (IsTopLevel())
        return client->size();
    const int inset = ClientInset();
    // A control narrower than its two insets gets 0, not a negative size: width 3 with inset 2
    // would give -1.
    return QSize(std::max(0, widget->width() - 2 * inset), std::max(0, widget->height() - 2 * inset));
}

void SetTopLevelGeometry(CWindow::Impl* impl, const QRect& frame)
{
    QWidget* widget = impl->widget;
    // A window without a caption has no frame to resize it by: only the program sizes it. Its
    // size hints say so (minimum = maximum), so that no window manager maximizes or resizes it.
    const bool fixed = !IsDecorated(impl->style);
    // The limits of the previous size must be lifted first, because setGeometry keeps within them
    // and would refuse the new size. A pure move finds them matching and skips both blocks.
    if (fixed && widget->minimumSize() != frame.size()) {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    widget->setGeometry(frame);
    if (fixed && widget->minimumSize() != frame.size()) {
        widget->setMinimumSize(frame.size());
        widget->setMaximumSize(frame.size());
    }
}

void MoveTopLevel(CWindow::Impl* impl, const QRect& frame)
{
    // The handlers of the messages below may destroy the window; this keeps impl readable until
    // the function returns.
    ImplRef keep(impl);
    const QRect old = impl->frame;
    // Stored before any message goes out, since ClientOriginOnScreen and GetWindowRect read it for
    // windows without a caption.
    impl->frame = frame;
    impl->recentFrames.push_back(frame);
    if (impl->recentFrames.size() > 16)
        impl->recentFrames.erase(impl->recentFrames.begin());
    // While this is above zero, TopLevelGeometryReported ignores reports that arrive from within
    // setGeometry. It is a counter so that nested changes can overlap.
    ++impl->settingGeometry;
    SetTopLevelGeometry(impl, frame);
    --impl->settingGeometry;
    if (frame.topLeft() != old.topLeft())
        SendToImpl(impl, WM_MOVE, 0, PackPoint(impl->ClientOriginOnScreen()));
    // widget is null if the WM_MOVE handler destroyed the window, and ClientSize would then
    // dereference it.
    if (impl->widget && frame.size() != old.size()) {
        const QSize client = impl->ClientSize();
        SendToImpl(impl, WM_SIZE, 0, PackSize(client.width(), client.height()));
    }
}

void TopLevelGeometryReported(CWindow::Impl* impl, const QRect& reported)
{
    // Captioned windows leave here without an update of frame; their position is read from the
    // widget when asked for.
    if (impl->settingGeometry > 0 || IsDecorated(impl->style) || reported == impl->frame)
        return;
    // A late echo of a geometry we set ourselves is not a move by the window system.
    const auto& recent = impl->recentFrames;
    if (std::find(recent.begin(), recent.end(), reported) != recent.end())
        return;
    ImplRef keep(impl);
    const QRect old = impl->frame;
    // The widget is not touched, as the change has already happened; only the record is updated
    // and the messages sent.
    impl->frame = reported;
    if (reported.topLeft() != old.topLeft())
        SendToImpl(impl, WM_MOVE, 0, PackPoint(impl->ClientOriginOnScreen()));
    if (impl->widget && reported.size() != old.size()) {
        const QSize client = impl->ClientSize();
        SendToImpl(impl, WM_SIZE, 0, PackSize(client.width(), client.height()));
    }
}

void MoveChild(CWindow::Impl* impl, const QRect& rect)
{
    ImplRef keep(impl);
    // A child has no stored frame, so the old geometry must be read before setGeometry replaces
    // it.
    const QRect old = impl->widget->geometry();
    impl->widget->setGeometry(rect);
    // The point is in the parent's client coordinates, whereas a top-level window's WM_MOVE
    // carries a screen position.
    if (rect.topLeft() != old.topLeft())
        SendToImpl(impl, WM_MOVE, 0, PackPoint(rect.topLeft()));
    if (impl->widget && rect.size() != old.size()) {
        const QSize client = impl->ClientSize();
        SendToImpl(impl, WM_SIZE, 0, PackSize(client.width(), client.height()));
    }
}

void CWindow::GetWindowRect(Rect& screen) const
{
    // Without a native window the caller gets an empty rectangle, not its old contents.
    screen = {};
    if (!m_impl)
        return;
    QRect r;
    if (m_impl->IsTopLevel()) {
        // frameGeometry() includes the title bar and borders of the window manager.
        r = IsDecorated(m_impl->style) ? m_impl->widget->frameGeometry() : m_impl->frame;
    } else {
        const CWindow::Impl* parent = ParentImpl(m_impl);
        // The control's own inset is left out, because this is its outer corner and not its client
        // origin.
        const QPoint origin = (parent ? parent->ClientOriginOnScreen() : QPoint(0, 0)) + m_impl->widget->pos();
        r = QRect(origin, m_impl->widget->size());
    }
    screen = Rect::FromXywh(r.x(), r.y(), r.width(), r.height());
}

void CWindow::GetClientRect(Rect& client) const
{
    client = {};
    if (!m_impl)
        return;
    const QSize size = m_impl->ClientSize();
    client = {0, 0, size.width(), size.height()};
}

void CWindow::ScreenToClient(Point& p) const
{
    // Without a native window the point stays unchanged; the other conversions do the same.
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    // With the client origin at (103, 53), screen point (110, 60) becomes (7, 7).
    p.x -= origin.x();
    p.y -= origin.y();
}

void CWindow::ScreenToClient(Rect& r) const
{
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    r.Offset(-origin.x(), -origin.y());
}

void CWindow::ClientToScreen(Point& p) const
{
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    p.x += origin.x();
    p.y += origin.y();
}

void CWindow::ClientToScreen(Rect& r) const
{
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    r.Offset(origin.x(), origin.y());
}

void CWindow::MoveWindow(const Rect& r, bool repaint) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }

// Coordinates are screen pixels for a top-level window and parent client pixels for a control.
// Negative sizes become 0.
void CWindow::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    if (!m_impl)
        return;
    const QRect target(x, y, std::max(0, width), std::max(0, height));
    if (m_impl->IsTopLevel())
        MoveTopLevel(m_impl, target);
    else
        MoveChild(m_impl, target);
    // Tested again because a WM_MOVE or WM_SIZE handler may have destroyed the window, which
    // detaches this object from its Impl.
    if (repaint && m_impl)
        m_impl->client->update();
}
