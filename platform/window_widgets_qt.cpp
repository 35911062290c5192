/*
 * Turns the Qt events of window widgets into messages for their CWindow::Impl and leaves the rest
 * to Qt. A DialogWidget registers itself on construction, and its event() looks the Impl up anew
 * each time, handles painting, mouse, close and geometry itself, and passes other types to
 * RouteCommonEvent before falling back to QWidget. A framed window has two such widgets sharing
 * one Impl: the outer one receives timers, posted messages and close requests, the client tracks
 * whether the mouse is inside.
 */
#include "platform/window_widgets_qt.h"

#include <QPainter>
#include <QTimerEvent>

#include "os/cp932.h"
#include "platform/control_painting_qt.h"
#include "platform/controls.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi.h"
#include "platform/gdi_qt.h"

QEvent::Type PostedMessageEvent::EventType()
{
    // registerEventType() hands out a new number on each call, so the first is kept: posting and
    // routing must compare the same value.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QString FilterCp932(const QString& text, bool* refused)
{
    QString out;
    out.reserve(text.size());
    bool dropped = false;
    // Going by code points judges a surrogate pair as one character and never splits it.
    for (char32_t cp : text.toUcs4()) {
        if (CanEncodeCp932Char(cp))
            out.append(QString::fromUcs4(&cp, 1));
        else
            dropped = true;
    }
    if (refused)
        *refused = dropped;
    return out;
}

bool RouteCommonEvent(CWindow::Impl* impl, QWidget* widget, QEvent* event)
{
    if (event->type() == PostedMessageEvent::EventType()) {
        if (widget != impl->widget)
            return false;
        const Message m = static_cast<PostedMessageEvent*>(event)->message();
        NoteRealWork();
        SendToImpl(impl, m.message, m.wParam, m.lParam);
        return true;
    }
    switch (event->type()) {
    case QEvent::Timer: {
        if (widget != impl->widget)
            return false;
        const int qtId = static_cast<QTimerEvent*>(event)->timerId();
        // Maps Qt's timer id back to the window's own: with an entry {1, 7}, Qt timer 7 arrives as
        // WM_TIMER with wParam 1. The handler may change the timers, so the loop must not continue
        // after the send.
        for (const auto& [id, timer] : impl->timers) {
            if (timer == qtId) {
                NoteRealWork();
                SendToImpl(impl, WM_TIMER, id, 0);
                return true;
            }
        }
        return false;
    }
    case QEvent::Enter:
        if (widget == impl->client)
            impl->mouseInside = true;
        return false;
    case QEvent::Leave:
        if (widget == impl->client) {
            impl->mouseInside = false;
            if (impl->trackLeave && impl->window) {
                // One tracking request yields one WM_MOUSELEAVE; the window has to ask again for
                // the next.
                impl->trackLeave = false;
                impl->window->PostMessage(WM_MOUSELEAVE, 0, 0);
            }
        }
        return false;
    default:
        return false;
    }
}

// ---- DialogWidget -------------------------------------------------------------------------

DialogWidget::DialogWidget(CWindow::Impl* impl, bool frameOnly, QWidget* parent)
    : QWidget(parent), m_frameOnly(frameOnly)
{
    RegisterWidget(this, impl);
    setMouseTracking(true);
    if (!frameOnly)
        setFocusPolicy(Qt::ClickFocus);
}

DialogWidget::~DialogWidget() { UnregisterWidget(this); }

void DialogWidget::DefaultErase(QPainter& painter)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return;
    CQtDrawContext dc(painter);
    CtlColorRequest request{impl->window, CTLCOLOR_DLG};
    // Both arguments point at locals of this function, so a handler may use them only during the
    // send. A zero answer selects the standard face colour.
    const LResult brush =
        SendToImpl(impl, WM_CTLCOLOR, reinterpret_cast<WParam>(&dc), reinterpret_cast<LParam>(&request));
    const QColor color = brush ? QBrushColorOf(reinterpret_cast<BrushHandle>(brush)) : SysColor(COLOR_BTNFACE);
    painter.fillRect(rect(), color);
}

void DialogWidget::PaintFrame(CWindow::Impl* impl)
{
    QPainter p(this);
    QRect r = rect();
    EdgeRing(p, r, SysColor(COLOR_BTNFACE), QColor(0x40, 0x40, 0x40));
    r.adjust(1, 1, -1, -1);
    EdgeRing(p, r, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
    r.adjust(1, 1, -1, -1);
    // Two rings are already drawn, so a frameWidth of 4 adds two more, for i = 2 and 3. Widths
    // below 2 still get the first two.
    for (int i = 2; i < impl->frameWidth; ++i) {
        EdgeRing(p, r, SysColor(COLOR_BTNFACE), SysColor(COLOR_BTNFACE));
        r.adjust(1, 1, -1, -1);
    }
}

bool DialogWidget::event(QEvent* event)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return QWidget::event(event);
    // Handlers called below may destroy the window, and impl is still used after some of them
    // return.
    ImplRef ref(impl);
    const bool outer = this == impl->widget;
    switch (event->type()) {
    case QEvent::Paint:
        if (m_frameOnly)
            PaintFrame(impl);
        else
            PaintThroughMessages(impl, this, this, static_cast<QPaintEvent*>(event)->region());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (m_frameOnly || !isEnabled()) {
            // Ignoring the event lets Qt offer it to the parent widget, while returning true skips
            // QWidget's own handling.
            event->ignore();
            return true;
        }
        return TranslateMouse(impl, this, static_cast<QMouseEvent*>(event),
                              [this, event] { return QWidget::event(event); });
    case QEvent::Close:
        if (outer) {
            // The window system asks to close: the window decides; Qt never closes it by itself.
            event->ignore();
            NoteRealWork();
            SendToImpl(impl, WM_CLOSE);
            return true;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (outer) {
            if (m_frameOnly && impl->client && event->type() == QEvent::Resize) {
                const int f = impl->frameWidth;
                // With a frameWidth of 4, an outer size of 200 x 100 puts the client at (4, 4)
                // with 192 x 92. This comes before the geometry report, so the client already fits
                // when the window hears of the new size.
                impl->client->setGeometry(f, f, width() - 2 * f, height() - 2 * f);
            }
            const bool result = QWidget::event(event);
            TopLevelGeometryReported(impl, frameGeometry());
            return result;
        }
        break;
    default:
        if (RouteCommonEvent(impl, this, event))
            return true;
        break;
    }
    return QWidget::event(event);
}
