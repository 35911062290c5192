#include "platform/window_widgets_qt.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTimerEvent>

#include "platform/controls.h"
#include "os/cp932.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi.h"
#include "platform/gdi_qt.h"

namespace {

QColor SysColor(int index) { return QColorOf(GetSysColor(index)); }

// The colours a control paints with: the brush its parent (or, reflected, the control itself)
// answers to the colour request; the request also sets the context's font and text colour.
QColor RequestBackground(CWindow::Impl* impl, CDrawContext& dc, unsigned kind, int fallbackColorIndex)
{
    CtlColorRequest request{impl->window, kind};
    LResult brush = 0;
    if (CWindow::Impl* parent = ParentImpl(impl))
        brush = SendToImpl(parent, WM_CTLCOLOR, reinterpret_cast<WParam>(&dc), reinterpret_cast<LParam>(&request));
    else
        brush = SendToImpl(impl, kMsgReflectBase + WM_CTLCOLOR, reinterpret_cast<WParam>(&dc), kind);
    if (brush == 0)
        return SysColor(fallbackColorIndex);
    return QBrushColorOf(reinterpret_cast<BrushHandle>(brush));
}

void HLine(QPainter& p, int x0, int x1, int y, const QColor& c) { p.fillRect(QRect(x0, y, x1 - x0, 1), c); }
void VLine(QPainter& p, int x, int y0, int y1, const QColor& c) { p.fillRect(QRect(x, y0, 1, y1 - y0), c); }

// One ring of a 3D edge: topLeft colour along the top and left, bottomRight along the others.
void EdgeRing(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    HLine(p, l, rr - 1, t, topLeft);
    VLine(p, l, t, b - 1, topLeft);
    HLine(p, l, rr, b - 1, bottomRight);
    VLine(p, rr - 1, t, b, bottomRight);
}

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

bool IsOwnEnabled(const CWindow::Impl* impl) { return !impl->widget->testAttribute(Qt::WA_ForceDisabled); }

constexpr std::uint32_t kPlainCheckBox = 0x0002;  // a check box that the program checks itself

}  // namespace

// The borders and edges around a child control's client area, in the ring outside it.
void PaintControlEdges(QPainter& p, const CWindow::Impl* impl, const QSize& outer)
{
    QRect r(0, 0, outer.width(), outer.height());
    if (impl->style & WS_BORDER) {
        EdgeRing(p, r, QColor(0, 0, 0), QColor(0, 0, 0));
        r.adjust(1, 1, -1, -1);
    }
    if (impl->exStyle & WS_EX_CLIENTEDGE) {
        EdgeRing(p, r, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
        r.adjust(1, 1, -1, -1);
        EdgeRing(p, r, QColor(0x40, 0x40, 0x40), SysColor(COLOR_BTNFACE));
    } else if ((impl->exStyle & WS_EX_STATICEDGE) ||
               (impl->kind == WindowKind::Static && (impl->style & SS_SUNKEN))) {
        EdgeRing(p, r, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
    }
}

QEvent::Type PostedMessageEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QString FilterCp932(const QString& text, bool* refused)
{
    QString out;
    out.reserve(text.size());
    bool dropped = false;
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

// ---- StaticWidget -------------------------------------------------------------------------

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
        const QImage& image = QImageOf(impl->bitmap);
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

// ---- ButtonWidget -------------------------------------------------------------------------

ButtonWidget::ButtonWidget(CWindow::Impl* impl, QWidget* parent) : QAbstractButton(parent)
{
    RegisterWidget(this, impl);
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (CWindow::Impl* self = ImplOfWidget(this))
            NotifyParent(self, BN_CLICKED);
    });
    ApplyStyle();
}

ButtonWidget::~ButtonWidget() { UnregisterWidget(this); }

void ButtonWidget::ApplyStyle()
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return;
    const std::uint32_t type = impl->style & BS_TYPEMASK;
    setCheckable(type == BS_AUTOCHECKBOX);
    if (type == BS_AUTOCHECKBOX)
        setChecked(impl->check != 0);
    setFocusPolicy(type == BS_GROUPBOX ? Qt::NoFocus : Qt::StrongFocus);
    UpdateHitTransparency(impl);
    update();
}

bool ButtonWidget::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void ButtonWidget::nextCheckState()
{
    setChecked(!isChecked());
    if (CWindow::Impl* impl = ImplOfWidget(this))
        impl->check = isChecked() ? 1 : 0;
}

void ButtonWidget::DefaultPaint(QPainter& p)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return;
    const QSize size = impl->ClientSize();
    const QRect all(QPoint(0, 0), size);
    const std::uint32_t type = impl->style & BS_TYPEMASK;
    if (type == BS_OWNERDRAW) {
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
        const QColor back = RequestBackground(impl, dc, CTLCOLOR_STATIC, COLOR_BTNFACE);
        const std::string_view text = impl->text;
        const Size extent = dc.GetTextExtent(text.empty() ? std::string_view("X") : text);
        const int top = extent.cy / 2;
        const QRect frame(0, top, size.width(), size.height() - top);
        EdgeRing(p, frame, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
        EdgeRing(p, frame.adjusted(1, 1, -1, -1), SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
        if (!text.empty()) {
            const int textLeft = 8;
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
            CQtDrawContext dc(p);
            p.fillRect(all, RequestBackground(impl, dc, CTLCOLOR_STATIC, COLOR_BTNFACE));
        }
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
        return TranslateMouse(impl, this, mouse, [this, mouse] { return QAbstractButton::event(mouse); });
    }
    default:
        if (RouteCommonEvent(impl, this, event))
            return true;
        return QAbstractButton::event(event);
    }
}

// ---- EditWidget ---------------------------------------------------------------------------

EditWidget::EditWidget(CWindow::Impl* impl, QWidget* parent) : QPlainTextEdit(parent)
{
    RegisterWidget(this, impl);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (impl->exStyle & WS_EX_CLIENTEDGE) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else if (impl->style & WS_BORDER) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        if (CWindow::Impl* self = ImplOfWidget(this))
            NotifyParent(self, EN_CHANGE);
    });
}

EditWidget::~EditWidget() { UnregisterWidget(this); }

void EditWidget::SetTextQuietly(const QString& text)
{
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

void EditWidget::InsertFiltered(const QString& text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool refused = false;
    const QString accepted = FilterCp932(normalised, &refused);
    if (refused)
        QApplication::beep();
    if (!accepted.isEmpty())
        textCursor().insertText(accepted);
}

bool EditWidget::event(QEvent* event)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return QPlainTextEdit::event(event);
    ImplRef ref(impl);
    if (RouteCommonEvent(impl, this, event))
        return true;
    return QPlainTextEdit::event(event);
}

void EditWidget::keyPressEvent(QKeyEvent* event)
{
    bool refused = false;
    FilterCp932(event->text(), &refused);
    if (refused) {
        QApplication::beep();  // the character could not be saved, so it is not taken
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditWidget::inputMethodEvent(QInputMethodEvent* event)
{
    bool refused = false;
    const QString commit = FilterCp932(event->commitString(), &refused);
    if (!refused) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QApplication::beep();
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
    event->accept();
}

void EditWidget::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        InsertFiltered(source->text());
}

// ---- TrackbarWidget -----------------------------------------------------------------------

TrackbarWidget::TrackbarWidget(CWindow::Impl* impl, QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    RegisterWidget(this, impl);
    setFocusPolicy(Qt::StrongFocus);
    setTickPosition((impl->style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(20);
    // When the action signal comes, the thumb already stands at its new place: the parent hears
    // of every change with the position it will keep.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (m_quiet)
            return;
        unsigned code = TB_THUMBTRACK;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = TB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = TB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = TB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = TB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = TB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = TB_BOTTOM; break;
        default: code = TB_THUMBTRACK; break;
        }
        m_tracked = true;
        Notify(code);
    });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (m_quiet)
            return;
        Notify(TB_THUMBPOSITION);
        m_tracked = true;
    });
}

TrackbarWidget::~TrackbarWidget() { UnregisterWidget(this); }

void TrackbarWidget::SetPositionQuietly(int position)
{
    m_quiet = true;
    setSliderPosition(position);
    setValue(position);
    m_quiet = false;
}

void TrackbarWidget::SetRangeQuietly(int minimum, int maximum)
{
    m_quiet = true;
    setRange(minimum, maximum);
    m_quiet = false;
}

void TrackbarWidget::Notify(unsigned code)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    CWindow::Impl* parent = impl ? ParentImpl(impl) : nullptr;
    if (!parent || !impl->window)
        return;
    const auto position = static_cast<std::uint16_t>(static_cast<std::int16_t>(sliderPosition()));
    const WParam wParam = (code & 0xFFFF) | (static_cast<WParam>(position) << 16);
    SendToImpl(parent, WM_HSCROLL, wParam, reinterpret_cast<LParam>(impl->window));
}

bool TrackbarWidget::event(QEvent* event)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return QSlider::event(event);
    ImplRef ref(impl);
    if (RouteCommonEvent(impl, this, event))
        return true;
    const bool result = QSlider::event(event);
    // Each mouse or key action ends with an end-of-track notice once the thumb comes to rest.
    if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) && m_tracked) {
        m_tracked = false;
        Notify(TB_ENDTRACK);
    }
    return result;
}
