/*
 * Paints a calendar cell in layers and reports clicks on it by date. The three state drawings
 * begin with DrawMarks, which paints from the background upwards while m_backdrop records the
 * colours laid down; the caption comes last and picks its colours from that record. A reflected
 * button click is packed into one number and posted to the parent.
 */
#include "controls/day_button.h"

#include <iterator>

#include "os/readable_color.h"
#include "platform/draw_context.h"

WParam EncodeDayRef(int year, int month, int day)
{
    // Each part is checked by itself, so 31 February passes; receivers must not take a nonzero
    // result for a real calendar date.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    return static_cast<WParam>(year) * 10000 + static_cast<WParam>(month) * 100 + static_cast<WParam>(day);
}

bool DecodeDayRef(WParam ref, int& year, int& month, int& day)
{
    // 20240309 splits into 2024, 3 and 9. The outputs are written only after all three pass.
    const WParam y = ref / 10000, m = ref / 100 % 100, d = ref % 100;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
    return true;
}

const MessageEntry CDayButton::kEntries[] = {
    msg::ReflectCommand<&CDayButton::OnClicked>(BN_CLICKED),
};
const MessageTable CDayButton::kMessageTable = {&CHoverButton::kMessageTable, kEntries, std::size(kEntries)};

std::array<Point, 5> CDayButton::NoteMarkPolygon(const Rect& r)
{
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    // In a cell from (0, 0) to (30, 20), w3 is 10 and mid 10, so the slanted edge runs from (20,
    // 10) to (30, 20).
    const int w3 = (rr - l) / 3;
    const int mid = t + (b - t) / 2;
    return {{{l, t}, {l, mid}, {rr - w3, mid}, {rr, b}, {rr, t}}};
}

std::array<Point, 4> CDayButton::DayTabPolygon(const Rect& r)
{
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    const int w3 = (rr - l) / 3;
    // Halving from the bottom leaves the odd pixel row to the upper part: at height 21 the tab
    // starts at 11, the mark's middle is 10.
    const int mid = b - (b - t) / 2;
    return {{{l, mid}, {l, b - 1}, {rr - 1, b - 1}, {rr - 1 - w3, mid}}};
}

void CDayButton::SetDate(int year, int month, int day)
{
    m_year = year;
    m_month = month;
    m_day = day;
}

void CDayButton::GetDate(int& year, int& month, int& day) const
{
    year = m_year;
    month = m_month;
    day = m_day;
}

void CDayButton::SetNote(bool hasNote) { m_hasNote = hasNote; }

void CDayButton::SetNote(bool hasNote, Color noteColor)
{
    m_hasNote = hasNote;
    m_colorNote = noteColor;
}

void CDayButton::SetToday(bool isToday)
{
    // Setting the same state again costs no repaint. SetDate and SetNote never repaint by
    // themselves.
    if (m_isToday == isToday)
        return;
    m_isToday = isToday;
    if (IsWindow())
        Invalidate();
}

int CDayButton::TodayFrameWidth(const Rect& r)
{
    const int width = r.Height() / 16;
    return width < 1 ? 1 : width;
}

void CDayButton::DrawMarks(CDrawContext& dc, const Rect& r)
{
    // The background must come first, since it also clears the record of the previous drawing's
    // mark and tab.
    DrawBackground(dc, r);
    if (m_hasNote)
        DrawNoteMark(dc, r);
    if (m_isToday)
        DrawTodayMark(dc, r);
}

void CDayButton::DrawNormal(CDrawContext& dc, const Rect& r)
{
    DrawMarks(dc, r);
    DrawDayText(dc, r, true, m_colorDay);
}

void CDayButton::DrawHover(CDrawContext& dc, const Rect& r)
{
    DrawMarks(dc, r);
    DrawDayTab(dc, r, m_colorDay);
}

void CDayButton::DrawPressed(CDrawContext& dc, const Rect& r)
{
    DrawMarks(dc, r);
    DrawDayTab(dc, r, InverseOf(m_colorDay));
}

void CDayButton::DrawTodayMark(CDrawContext& dc, const Rect& r)
{
    // The day colour reads on the page background by choice of the user's colours, so the
    // frame does too, whatever the palette.
    Rect ring = r;
    // Each pass draws a frame one pixel further in, two for a height of 40; a cell too small for
    // the full width ends the loop early.
    for (int i = TodayFrameWidth(r); i > 0 && ring.Width() > 0 && ring.Height() > 0; --i) {
        dc.FrameRect(ring, m_colorDay);
        ring.left += 1;
        ring.top += 1;
        ring.right -= 1;
        ring.bottom -= 1;
    }
}

void CDayButton::DrawDayTab(CDrawContext& dc, const Rect& r, Color color)
{
    const auto points = DayTabPolygon(r);
    dc.Polygon(points.data(), static_cast<int>(points.size()), color, color);
    // Recorded before the caption is drawn, because DrawDayText chooses its colour and clipping
    // from it.
    m_backdrop.tab = color;
    DrawDayText(dc, r, true, InverseOf(color));  // readable on the tab
}

// The tab lies over the note mark and the mark over the background; each part of the text is
// drawn in the colour that reads on the layer right behind it. A text that reads everywhere in
// one colour is drawn once, unclipped.
void CDayButton::DrawDayText(CDrawContext& dc, const Rect& r, bool enabled, Color color)
{
    const Color onBack = ReadableTextColor(color, m_backdrop.back);
    // A layer that is absent takes the background's answer, so it cannot force the clipped drawing
    // below.
    const Color onMark = m_backdrop.mark ? ReadableTextColor(color, *m_backdrop.mark) : onBack;
    const Color onTab = m_backdrop.tab ? ReadableTextColor(color, *m_backdrop.tab) : onBack;
    if (!enabled || (onBack == onMark && onMark == onTab)) {
        DrawCenteredText(dc, r, enabled, enabled ? onBack : color);
        return;
    }
    const auto tab = DayTabPolygon(r);
    const auto mark = NoteMarkPolygon(r);
    const int tabCount = static_cast<int>(tab.size()), markCount = static_cast<int>(mark.size());
    if (m_backdrop.tab) {
        // The caption is drawn once per layer, from the top down. After its own pass a layer's
        // shape is clipped out for the rest, so the tab's colour wins where tab and mark overlap
        // and no part is drawn twice.
        dc.ClipPolygon(tab.data(), tabCount, true);
        DrawCenteredText(dc, r, true, onTab);
        dc.RestoreClip();
        dc.ClipPolygon(tab.data(), tabCount, false);
    }
    if (m_backdrop.mark) {
        dc.ClipPolygon(mark.data(), markCount, true);
        DrawCenteredText(dc, r, true, onMark);
        dc.RestoreClip();
        dc.ClipPolygon(mark.data(), markCount, false);
    }
    DrawCenteredText(dc, r, true, onBack);
    // Undoes the excluding clips still in force, one restore for each layer present.
    if (m_backdrop.mark)
        dc.RestoreClip();
    if (m_backdrop.tab)
        dc.RestoreClip();
}

void CDayButton::DrawNoteMark(CDrawContext& dc, const Rect& r)
{
    const auto points = NoteMarkPolygon(r);
    dc.Polygon(points.data(), static_cast<int>(points.size()), m_colorNote, m_colorNote);
    m_backdrop.mark = m_colorNote;
}

void CDayButton::DrawBackground(CDrawContext& dc, const Rect& r)
{
    dc.FillSolidRect(r, m_colorBack);
    m_backdrop = Backdrop{m_colorBack, std::nullopt, std::nullopt};
}

void CDayButton::OnClicked()
{
    if (GetDlgCtrlID() != 1)
        return;  // header cells report nothing
    // Posting lets this handler return before the parent acts on the click. A cell whose date was
    // never set sends 0, which DecodeDayRef rejects.
    if (CWindow* parent = GetParent())
        parent->PostMessage(UM_DAYCLICK, EncodeDayRef(m_year, m_month, m_day), 0);
}
