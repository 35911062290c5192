// The widget of a trackbar control: a horizontal slider whose moves reach its parent as WM_HSCROLL.

#include "platform/controls.h"
#include "platform/window_widgets_qt.h"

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
