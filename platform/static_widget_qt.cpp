// The widget of a static control: text, icon, bitmap, frame, etched line or filled rectangle.

#include <QMouseEvent>
#include <QPainter>

#include <string_view>
#include <vector>

#include "platform/control_painting_qt.h"
#include "platform/controls.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi.h"
#include "platform/gdi_qt.h"
#include "platform/pixel_picture_qt.h"
#include "platform/window_widgets_qt.h"

namespace {

// Lines of a static's text: CR LF (or a lone LF) breaks a line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            std::size_t end = i;
            if (end > start && text[end - 1] == '\r')
                --end;
            lines.push_back(text.substr(start, end - start));
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

// Mouse moves come without a button pressed too, as the message model has them.
StaticWidget::StaticWidget(CWindow::Impl* impl, QWidget* parent) : QWidget(parent)
{
    RegisterWidget(this, impl);
    setMouseTracking(true);
}

StaticWidget::~StaticWidget() { UnregisterWidget(this); }

void StaticWidget::DefaultPaint(QPainter& p)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return;
    const QSize size = impl->ClientSize();
    const QRect all(QPoint(0, 0), size);
    const std::uint32_t type = impl->style & SS_TYPEMASK;
    switch (type) {
    case SS_BLACKRECT:
        p.fillRect(all, QColor(0, 0, 0));
        return;
    case SS_WHITERECT:
        p.fillRect(all, SysColor(COLOR_WINDOW));
        return;
    case SS_BLACKFRAME:
        EdgeRing(p, all, QColor(0, 0, 0), QColor(0, 0, 0));
        return;
    case SS_ETCHEDHORZ:
        HLine(p, 0, size.width(), 0, SysColor(COLOR_BTNSHADOW));
        HLine(p, 0, size.width(), 1, SysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDVERT:
        VLine(p, 0, 0, size.height(), SysColor(COLOR_BTNSHADOW));
        VLine(p, 1, 0, size.height(), SysColor(COLOR_BTNHIGHLIGHT));
        return;
    default:
        break;
    }

    CQtDrawContext dc(p);
    dc.SelectFont(impl->PaintFont());
    p.fillRect(all, RequestBackground(impl, dc, CTLCOLOR_STATIC, COLOR_BTNFACE));
    const bool centreImage = (impl->style & SS_CENTERIMAGE) != 0;
    if (type == SS_BITMAP) {
        const QImage image = ScalePixelPicture(QImageOf(impl->bitmap), impl->pictureScale, impl->pictureSmooth);
        if (!image.isNull()) {
            QPoint at(0, 0);
            if (centreImage)
                at = QPoint((size.width() - image.width()) / 2, (size.height() - image.height()) / 2);
            p.drawImage(at, image);
        }
        return;
    }
    if (type == SS_ICON) {
        if (impl->icon) {
            const QPixmap pixmap = QPixmapOfIcon(impl->icon);
            QPoint at(0, 0);
            if (centreImage)
                at = QPoint((size.width() - pixmap.width()) / 2, (size.height() - pixmap.height()) / 2);
            dc.DrawIcon(at.x(), at.y(), impl->icon);
        }
        return;
    }

    // Text: drawn as it is (an "&" stays an "&"), without wrapping, aligned by the style; a line
    // wider than the control is clipped, so right-aligned text shows its end.
    dc.SetBkMode(TRANSPARENT);
    if (!IsOwnEnabled(impl))
        dc.SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    const auto lines = SplitLines(impl->text);
    const int lineHeight = dc.GetTextExtent("X").cy;
    int y = 0;
    if (centreImage)
        y = (size.height() - lineHeight * static_cast<int>(lines.size())) / 2;
    for (std::string_view line : lines) {
        const int width = line.empty() ? 0 : dc.GetTextExtent(line).cx;
        int x = 0;
        if (type == SS_CENTER)
            x = (size.width() - width) / 2;
        else if (type == SS_RIGHT)
            x = size.width() - width;
        if (!line.empty())
            dc.TextOut(x, y, line);
        y += lineHeight;
    }
}

bool StaticWidget::event(QEvent* event)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return QWidget::event(event);
    ImplRef ref(impl);
    switch (event->type()) {
    case QEvent::Paint:
        PaintThroughMessages(impl, this, this, static_cast<QPaintEvent*>(event)->region());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // A static that does not notify is transparent for the mouse: its parent gets the event
        // (and a press there may start dragging the window).
        if (!(impl->style & SS_NOTIFY) || !isEnabled()) {
            event->ignore();
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        return TranslateMouse(impl, this, mouse, [this, mouse] {
            CWindow::Impl* self = ImplOfWidget(this);
            if (self && mouse->button() == Qt::LeftButton) {
                if (mouse->type() == QEvent::MouseButtonPress)
                    NotifyParent(self, STN_CLICKED);
                else if (mouse->type() == QEvent::MouseButtonDblClick)
                    NotifyParent(self, 1 /* double click */);
            }
            mouse->accept();
            return true;
        });
    }
    default:
        if (RouteCommonEvent(impl, this, event))
            return true;
        return QWidget::event(event);
    }
}
