// The main window's layout: the scale-1.0 rectangles recorded when it opens, scaling and the three
// zoom cuts, colours, fonts, transparency, the fixed state, tooltips and the two month pages.

#include <cstdio>

#include "calendar/dates.h"
#include "gadget/layout_math.h"
#include "platform/work_area.h"
#include "windows/dlg_calendar.h"

namespace {

struct ToolText {
    int id;
    const char* text;
};

// A new button needs a line here to get a balloon; an id without a control is passed over.
constexpr ToolText kToolTexts[] = {
    {CDlgCalendar::kIdTopmost, "常に前面に表示"},
    {CDlgCalendar::kIdBackTransparent, "背景を透過"},
    {CDlgCalendar::kIdSizeUp, "サイズを大きくします"},
    {CDlgCalendar::kIdSizeDown, "サイズを小さくします"},
    {CDlgCalendar::kIdZoomRight, "表示する月の数を変更"},
    {CDlgCalendar::kIdZoomTop, "表示する領域の変更"},
    {CDlgCalendar::kIdZoomBottom, "表示する領域の変更"},
    {CDlgCalendar::kIdToday, "カレンダー表示を本日の日付の月に移動します"},
    {CDlgCalendar::kIdMonthOn, "カレンダー表示を一月先に移動します"},
    {CDlgCalendar::kIdYearOn, "カレンダー表示を一年先に移動します"},
    {CDlgCalendar::kIdYearBack, "カレンダー表示を一年前に移動します"},
    {CDlgCalendar::kIdMonthBack, "カレンダー表示を一月前に移動します"},
    {CDlgCalendar::kIdHide, "一時的に表示を隠します"},
    {CDlgCalendar::kIdAlpha, "全体の透過率を変更"},
};

// The buttons DISP/FIX takes away: the three zoom buttons and the six navigation buttons.
constexpr int kFixedHiddenIds[] = {
    CDlgCalendar::kIdZoomTop, CDlgCalendar::kIdZoomBottom, CDlgCalendar::kIdZoomRight,
    CDlgCalendar::kIdToday,   CDlgCalendar::kIdYearBack,   CDlgCalendar::kIdMonthBack,
    CDlgCalendar::kIdMonthOn, CDlgCalendar::kIdYearOn,     CDlgCalendar::kIdHide,
};

std::string MonthTitle(int year, int month)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d年 %d月", year, month);
    return text;
}

// A child's rectangle in its parent's client coordinates.
Rect ChildRect(const CWindow& parent, const CWindow& child)
{
    Rect r;
    child.GetWindowRect(r);
    parent.ScreenToClient(r);
    return r;
}

}  // namespace

// The rectangle is taken as the control stands at the call, so call this before any scaling.
// UpdateLayout starts from the recorded rectangle each time, so going from 1.0 to 1.5 and back
// adds up no rounding errors.
void CDlgCalendar::AddLayoutItem(int id)
{
    CWindow* control = GetDlgItem(id);
    if (!control)
        return;
    m_layoutItems.push_back({control, ChildRect(*this, *control)});
}

void CDlgCalendar::CountWeekColumns()
{
    WeekColumnBand band;
    band.top = ChildRect(*this, m_cutTop).top;
    band.bottom = ChildRect(*this, m_cutBottom).top;
    const Rect left = ChildRect(*this, m_leftArea);
    const Rect right = ChildRect(*this, m_rightArea);
    band.leftPage = left.left;
    band.rightPage = right.left;
    for (LayoutItem& item : m_layoutItems)
        item.weekColumns = WeekColumnsBefore(item.rect, band);
    m_leftPageColumns = WeekColumnsBefore(left, band);
    m_rightPageColumns = WeekColumnsBefore(right, band);
}

// The list keeps a bare pointer, so the label must outlive its use in UpdateLayout and
// ApplyLabelStyles.
void CDlgCalendar::AddStyledLabel(CFontLabel& label, FontSpec& fontRecord)
{
    label.BindFont(fontRecord);
    m_styledLabels.push_back(&label);
}

// Cell size and origin come from the area as it stands at the call; UpdateLayout passes the zoom
// later through SetZoom. The page gets the address of the settings' month font, so height and
// smoothing must be set there before a build.
void CDlgCalendar::InitMonthPage(CMonthPage& page, CWindow& area, int year, int month)
{
    const Rect r = ChildRect(*this, area);
    const Size cell = MonthCellSize(r);
    page.SetCellSize(cell.cx, cell.cy);
    page.Attach(this, &m_toolTip, r.TopLeft());
    page.SetMonth(year, month);
    page.SetFont(&m_settings.m_fontMonth);
    // Built by the first layout: each build reads the holiday list, whose absence the user is
    // told about once per page and build.
}

// Recreates the tooltip window, so that calling it again leaves no duplicate tools. The pages hold
// a pointer to the same m_toolTip, so both callers run this before Rebuild: afterwards it would
// drop any tool a build had added.
void CDlgCalendar::SetupTooltips()
{
    if (m_toolTip.IsWindow())
        m_toolTip.DestroyWindow();
    m_toolTip.Create(this, TTS_BALLOON);
    m_toolTip.Activate(true);
    for (const ToolText& tool : kToolTexts) {
        if (CWindow* control = GetDlgItem(tool.id))
            m_toolTip.AddTool(control, tool.text);
    }
}

void CDlgCalendar::ApplyZoomButtonColors()
{
    // The right button has another type, so the cast gives the braced list one element type to
    // deduce.
    for (CZoomButton* button : {&m_zoomTopButton, &m_zoomBottomButton, static_cast<CZoomButton*>(&m_zoomRightButton)}) {
        button->m_colorOn = m_settings.m_colorZoomOn;
        button->m_colorLeave = m_settings.m_colorZoomLeave;
        button->m_colorClick = m_settings.m_colorZoomClick;
        button->m_colorBack = m_settings.m_colorBack;
        button->m_colorFrame = m_settings.m_colorZoomAround;
    }
}

// The text colour is not set here: UpdateLayout takes it from the operator font record.
void CDlgCalendar::ApplyNavButtonColors()
{
    for (CNaviButton& button : m_navButtons) {
        button.m_colorOn = m_settings.m_colorCtrlOn;
        button.m_colorLeave = m_settings.m_colorCtrlLeave;
        button.m_colorClick = m_settings.m_colorCtrlClick;
        button.m_colorBack = m_settings.m_colorBack;
        button.m_colorFrame = m_settings.m_colorCtrlAround;
    }
}

void CDlgCalendar::ApplySettings()
{
    ApplyZoomButtonColors();
    ApplyNavButtonColors();
    for (CHoverButton* button : {&m_sizeUpButton, &m_sizeDownButton})
        button->m_colorBehind = m_settings.m_colorBack;
    SetBackColor(m_settings.m_colorBack);
    UpdateLayout(false);  // RebuildMonths below builds the pages
    // Applied from the settings window too (its "適用"), which keeps the keyboard.
    ApplyBand();
    ApplyTransparency();
    ApplyLabelStyles();
    RebuildMonths();
    ApplyFixed();
    ShowControlStates();
}

// Top-most, on the desktop, or neither. The top-most band is settled first: going to the desktop
// or leaving it maps the window anew, with the states asked for by then.
void CDlgCalendar::ApplyBand()
{
    PlaceTopMost(m_settings.m_foreground && !m_settings.m_below);
    PlaceOnDesktop(m_settings.m_below);
}

void CDlgCalendar::UpdateLayout(bool buildPages)
{
    // A size far beyond the steps (a hand-edited file) would put ▽ off the screen, where it
    // could not be undone: such a size is brought down to the largest that fits. Only the record
    // changes; the file holds the stored value until the next save.
    const Rect work = GetWorkArea();
    m_settings.m_size = ScaleThatFits(m_settings.m_size, m_baseRect.Width(), m_baseRect.Height(), {work.Width(), work.Height()});
    const double scale = m_settings.m_size;
    const int height = FontHeightForScale(scale);
    // Colour-keyed transparency needs two-colour text: antialiased edges would show as fringes.
    const bool smooth = !m_settings.m_backTransparent;

    for (CFontLabel* label : m_styledLabels) {
        label->SetBackColor(m_settings.m_colorBack);
        label->SetFontSmoothing(smooth);
        label->SetFontHeight(height);
        label->ApplyFont();
        label->Invalidate();
    }

    FontSpec& operatorFont = m_settings.m_fontMonthOperator;
    operatorFont.SetHeight(height);
    for (CNaviButton& button : m_navButtons) {
        button.m_colorText = operatorFont.m_color;
        button.SetFont(m_operatorFont.For(operatorFont), true);
    }

    // The week-number columns widen the calendar: what lies right of a column moves by its width
    // at the scale, so the window grows by exactly the columns and nothing moves without them.
    const int weekColumn = m_settings.m_weekNumbers ? WeekColumnWidth(scale) : 0;
    for (const LayoutItem& item : m_layoutItems) {
        Rect r = ScaleLayoutRect(item.rect, scale);
        r.Offset(item.weekColumns * weekColumn, 0);
        item.control->MoveWindow(r, true);
    }

    // The pictures are drawn at the scale too; each static then takes its picture's size. Under
    // the colour key they keep their own colours only, as the text does.
    for (CStatic* picture : {static_cast<CStatic*>(&m_noteIcon), &m_sheetsGlyph, &m_stripesGlyph, &m_checkerGlyph})
        picture->SetPictureScale(scale, smooth);
    ScaleSizeButtonFont(scale);

    // The bar keeps its own height under the processor text at every size.
    Rect bar;
    m_cpuBar.GetWindowRect(bar);
    m_cpuBar.MoveWindow(BarRectBelow(ChildRect(*this, m_cpuLabel), bar.Height()), true);

    Rect window;
    GetWindowRect(window);
    Rect cutTop, cutBottom, cutRight;
    m_cutTop.GetWindowRect(cutTop);
    m_cutBottom.GetWindowRect(cutBottom);
    m_cutRight.GetWindowRect(cutRight);
    const ZoomCuts cuts{m_settings.m_zoomTop, m_settings.m_zoomBottom, m_settings.m_zoomRight,
                        cutTop.top,           cutBottom.top,           cutRight.left,
                        m_rightPageColumns * weekColumn};
    MoveWindow(ScaledWindowRect(window, m_baseRect.Width(), m_baseRect.Height(), scale, cuts), true);

    FontSpec& monthFont = m_settings.m_fontMonth;
    monthFont.SetSmoothing(smooth);
    monthFont.SetHeight(height);
    for (CFontLabel* title : {&m_leftTitle, &m_rightTitle}) {
        title->ApplyFont();
        title->Invalidate();
    }

    SetupTooltips();

    // The week numbers take the navigation buttons' face and colour, smaller, and draw without
    // smoothing under the colour key as the calendar does.
    m_weekNumberFont.SetLogFont(operatorFont.m_logFont);
    m_weekNumberFont.m_color = operatorFont.m_color;
    m_weekNumberFont.SetSmoothing(smooth);
    m_weekNumberFont.SetHeight(WeekNumberFontHeight(scale));
    m_leftPage.SetWeekNumbers(weekColumn, m_leftPageColumns * weekColumn, &m_weekNumberFont);
    m_rightPage.SetWeekNumbers(weekColumn, m_rightPageColumns * weekColumn, &m_weekNumberFont);

    MarkToday();
    for (CMonthPage* page : {&m_leftPage, &m_rightPage}) {
        page->SetWeekStart(m_settings.m_weekStart);
        page->m_colorHoliday = m_settings.m_colorHoliday;
        page->m_colorSaturday = m_settings.m_colorSaturday;
        page->m_colorSunday = m_settings.m_colorSunday;
        page->m_colorWeekday = m_settings.m_colorWeekday;
        page->SetZoom(scale);
        page->m_colorBack = m_settings.m_colorBack;
        if (buildPages)
            page->Rebuild();
    }

    SnapToEdges();
}

void CDlgCalendar::ScaleSizeButtonFont(double scale)
{
    const int base = m_sizeButtonBaseFont.lfHeight;
    if (base == 0)
        return;  // the captions keep the platform's default size
    LOGFONTA font = m_sizeButtonBaseFont;
    const int height = TruncToInt(scale * (base < 0 ? -base : base));
    font.lfHeight = base < 0 ? -height : height;
    m_sizeButtonFontRecord.SetLogFont(font);
    for (CHoverButton* button : {&m_sizeUpButton, &m_sizeDownButton})
        button->SetFont(m_sizeButtonFont.For(m_sizeButtonFontRecord), true);
}

// The two modes exclude each other: with a transparent background m_alpha is not applied. The key
// is the colour given to SetBackColor, and anything else painted in exactly that colour turns
// transparent too.
void CDlgCalendar::ApplyTransparency()
{
    if (m_settings.m_backTransparent)
        SetColorKey(m_settings.m_colorBack);
    else
        SetAlpha(m_settings.m_alpha);
}

void CDlgCalendar::ApplyLabelStyles()
{
    m_cpuBar.SetBarColor(m_settings.m_colorCpu);
    m_cpuBar.SetBackColor(m_settings.m_colorCpuBack);
    for (CFontLabel* label : m_styledLabels)
        label->ApplyFont();
}

void CDlgCalendar::ApplyFixed()
{
    const bool fixed = m_settings.m_fixed;
    // Without a notification area the window keeps taking input, so that its system menu can
    // still undo the fixed state.
    EnableWindow(!fixed || m_noTrayMenu);
    m_trayIcon.RefreshMenu();  // the exported tray menu shows the check as the window's own does
    for (int id : kFixedHiddenIds) {
        if (CWindow* button = GetDlgItem(id))
            button->ShowWindow(fixed ? SW_HIDE : SW_SHOW);
    }
}

// The left page shows the month in m_shownYear and m_shownMonth, the right page the one after.
// NextMonth returns the year as well, because December 2024 on the left needs January 2025 on the
// right. Today is marked before the builds.
void CDlgCalendar::RebuildMonths()
{
    SetupTooltips();
    m_settings.m_fontMonth.SetHeight(FontHeightForScale(m_settings.m_size));

    int nextYear = 0, nextMonth = 0;
    NextMonth(m_shownYear, m_shownMonth, &nextYear, &nextMonth);
    MarkToday();
    m_leftPage.SetMonth(m_shownYear, m_shownMonth);
    m_leftPage.Rebuild();
    m_rightPage.SetMonth(nextYear, nextMonth);
    m_rightPage.Rebuild();

    m_leftTitle.SetWindowText(MonthTitle(m_shownYear, m_shownMonth));
    m_rightTitle.SetWindowText(MonthTitle(nextYear, nextMonth));
}

void CDlgCalendar::MarkToday(int year, int month, int day)
{
    for (CMonthPage* page : {&m_leftPage, &m_rightPage})
        page->SetToday(m_settings.m_todayMark, year, month, day);
}

// Reads the clock on each call, so the first rebuild after midnight marks the new day.
void CDlgCalendar::MarkToday()
{
    int year = 0, month = 0, day = 0;
    GetLocalNow(&year, &month, &day);
    MarkToday(year, month, day);
}
