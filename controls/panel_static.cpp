/*
 * Keeps a value clamped to its range and, at each paint, scales it to a bar laid over the full
 * background. Setting the value asks for a repaint; setting a colour only stores it.
 */
#include "controls/panel_static.h"

#include <cstdint>
#include <iterator>

#include "platform/draw_context.h"

const MessageEntry CPanelStatic::kEntries[] = {
    msg::Paint<&CPanelStatic::OnPaint>(),
};
const MessageTable CPanelStatic::kMessageTable = {&CStatic::kMessageTable, kEntries, std::size(kEntries)};

int CPanelStatic::BarRight(int width, int value, int minimum, int maximum)
{
    if (maximum <= minimum)
        return 0;
    // The product is widened to 64 bits so that it cannot overflow int before the division; width
    // 150 at value 33 of 0..100 gives 4950 / 100 = 49.
    return static_cast<int>(static_cast<std::int64_t>(width) * value / (maximum - minimum));
}

void CPanelStatic::SetValue(int value)
{
    if (value < m_min)
        value = m_min;
    if (value > m_max)
        value = m_max;
    m_value = value;
    Invalidate(true);
}

void CPanelStatic::SetBackColor(Color color) { m_colorBack = color; }
void CPanelStatic::SetBarColor(Color color) { m_colorBar = color; }

void CPanelStatic::OnPaint()
{
    CPaintContext dc(*this);
    Rect r;
    GetClientRect(r);
    dc.FillSolidRect(r, m_colorBack);
    const int barRight = r.left + BarRight(r.Width(), m_value, m_min, m_max);
    // A small value can truncate to no bar at all: 1 of 100 on a width of 50 gives 0.
    if (barRight > r.left)
        dc.FillSolidRect({r.left, r.top, barRight, r.bottom}, m_colorBar);
}
