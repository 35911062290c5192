// The widget of a button control: push buttons, check boxes, group boxes and owner-drawn buttons.

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/control_painting_qt.h"
#include "platform/controls.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi.h"
#include "platform/window_widgets_qt.h"

namespace {

// ApplyStyle leaves this type uncheckable for Qt, so painting takes its mark from impl->check.
constexpr std::uint32_t kPlainCheckBox = 0x0002;  // a check box that the program checks itself

}  // namespace

ButtonWidget::ButtonWidget(CWindow::Impl* impl, QWidget* parent) : QAbstractButton(parent)
{
    // Registration comes first because ApplyStyle and the click handler find the Impl through the
    // widget.
    RegisterWidget(this, impl);
    setMouseTracking(true);
    // Looks the Impl up at each click instead of capturing it, so a widget without one notifies
    // nobody.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (CWindow::Impl* self = ImplOfWidget(this))
            NotifyParent(self, BN_CLICKED);
    });
    ApplyStyle();
}

ButtonWidget::~ButtonWidget() { UnregisterWidget(this); }

// Derives the Qt properties from the stored style and check value, so it has to run again when the
// style changes.
void ButtonWidget::ApplyStyle()
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return;
    const std::uint32_t type = impl->style & BS_TYPEMASK;
    // Before setChecked, which Qt ignores on a button that is not checkable.
    setCheckable(type == BS_AUTOCHECKBOX);
    if (type == BS_AUTOCHECKBOX)
        setChecked(impl->check != 0);
    setFocusPolicy(type == BS_GROUPBOX ? Qt::NoFocus : Qt::StrongFocus);
    UpdateHitTransparency(impl);
    update();
}

// The whole rectangle reacts, including a check box's label and the blank space beside it.
bool ButtonWidget::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// Qt calls this before it emits clicked, so for an automatic check box impl->check holds the new
// state by the time the parent gets BN_CLICKED.
void ButtonWidget::nextCheckState()
{
    setChecked(!isChecked());
    if (CWindow::Impl* impl = ImplOfWidget(this))
        impl->check = isChecked() ? 1 : 0;
}

// Owner-drawn buttons and group boxes are painted here through a draw context and return early;
// check boxes and push buttons are left to the Qt style.
void ButtonWidget::DefaultPaint(QPainter& p)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return;
    const QSize size = impl->ClientSize();
    const QRect all(QPoint(0, 0), size);
    const std::uint32_t type = impl->style & BS_TYPEMASK;
    if (type == BS_OWNERDRAW) {
        // The style bits do not prove the window's class; if it is no CButton, nothing is drawn.
        auto* button = dynamic_cast<CButton*>(impl->window);
        if (!button)
            return;
        CQtDrawContext dc(p);
        dc.SelectFont(impl->PaintFont());
        unsigned state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (!IsOwnEnabled(impl))
            state |= ODS_DISABLED;
        if (hasFocus())
            state |= ODS_FOCUS;
        button->DrawItem(dc, Rect{0, 0, size.width(), size.height()}, state);
        return;
    }

    if (type == BS_GROUPBOX) {
        CQtDrawContext dc(p);
        dc.SelectFont(impl->PaintFont());
        // Used only for the patch behind the label; the inside of the box is not filled here.
        const QColor back = RequestBackground(impl, dc, CTLCOLOR_STATIC, COLOR_BTNFACE);
        const std::string_view text = impl->text;
        // An empty label is measured as "X", so the frame's top edge stays where a text line would
        // put it.
        const Size extent = dc.GetTextExtent(text.empty() ? std::string_view("X") : text);
        // The top edge runs through the middle of the label: with a text height of 13 and a box
        // height of 60, the frame starts at 6 and is 54 high.
        const int top = extent.cy / 2;
        const QRect frame(0, top, size.width(), size.height() - top);
        EdgeRing(p, frame, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
        // The second ring lies one pixel further in with the colours swapped, which makes the line
        // look etched.
        EdgeRing(p, frame.adjusted(1, 1, -1, -1), SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
        if (!text.empty()) {
            const int textLeft = 8;
            // Must follow the rings and precede the text, as it interrupts the frame with two
            // pixels to spare on each side: a 40-pixel label at 8 clears 6 up to 50.
            p.fillRect(QRect(textLeft - 2, 0, extent.cx + 4, extent.cy), back);
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(textLeft, 0, text);
        }
        return;
    }

    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = all;
    option.text = QtTextOf(impl->text);
    if (!IsOwnEnabled(impl))
        option.state &= ~QStyle::State_Enabled;
    if (type == BS_AUTOCHECKBOX || type == kPlainCheckBox) {
        {
            // The context exists only for the colour request and is gone before the style draws
            // with the same painter.
            CQtDrawContext dc(p);
            p.fillRect(all, RequestBackground(impl, dc, CTLCOLOR_STATIC, COLOR_BTNFACE));
        }
        // Qt holds the state of an automatic check box, impl->check that of a plain one.
        option.state |= (isCheckable() ? isChecked() : impl->check != 0) ? QStyle::State_On : QStyle::State_Off;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        p.setFont(font());
        style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
        return;
    }
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (type == BS_DEFPUSHBUTTON)
        option.features |= QStyleOptionButton::DefaultButton;
    p.setFont(font());
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
}

// Painting and mouse input are taken before QAbstractButton sees them; other events go to it only
// if RouteCommonEvent declines.
bool ButtonWidget::event(QEvent* event)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return QAbstractButton::event(event);
    ImplRef ref(impl);
    switch (event->type()) {
    case QEvent::Paint:
        PaintThroughMessages(impl, this, this, static_cast<QPaintEvent*>(event)->region());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if ((impl->style & BS_TYPEMASK) == BS_GROUPBOX || !isEnabled()) {
            event->ignore();  // a group box or a disabled button: the parent gets the mouse
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt's press, release and click handling sits in the callback, so pressing and toggling
        // depend on TranslateMouse running it.
        return TranslateMouse(impl, this, mouse, [this, mouse] { return QAbstractButton::event(mouse); });
    }
    default:
        if (RouteCommonEvent(impl, this, event))
            return true;
        return QAbstractButton::event(event);
    }
}
