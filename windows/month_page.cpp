/*
 * Turns the stored month, size, font and colour settings into child windows of an owner window.
 * Most setters just record values, which take effect when Rebuild discards the old windows, lays
 * out the month, scales the grid and creates the headers, the days and finally the optional week
 * numbers. SetToday also updates cells already built. The order in which Rebuild appends cells
 * matters elsewhere: SetToday and FindCell compute a day's position from it. Attach, SetCellSize
 * and SetMonth must come before Rebuild.
 */
#include "windows/month_page.h"

#include <cstdio>
#include <string>

#include "calendar/dates.h"
#include "calendar/holiday_table.h"
#include "calendar/month_page_grid.h"
#include "calendar/program_paths.h"
#include "controls/day_button.h"
#include "controls/font_label.h"
#include "os/text_file.h"
#include "platform/controls.h"
#include "schedule/day_schedule.h"
#include "schedule/yearly_schedule.h"
#include "settings/font_spec.h"

namespace {

// Visible owner-drawn child button that reports its clicks.
constexpr std::uint32_t kCellStyle = WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_OWNERDRAW;
static_assert(kCellStyle == 0x5000400B);

// By weekday number, Sunday first.
const char* const kHeaderNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

// The week numbers: centred both ways in their cells, never clicked.
constexpr std::uint32_t kWeekNumberStyle = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE;

}  // namespace

// The cells are held as raw pointers, so the vector alone would not free them.
CMonthPage::~CMonthPage()
{
    DestroyCells();
}

void CMonthPage::SetCellSize(int width, int height)
{
    m_cellWidth = width;
    m_cellHeight = height;
}

void CMonthPage::Attach(CWindow* parent, CToolTip* toolTip, Point origin)
{
    m_parent = parent;
    m_toolTip = toolTip;
    m_origin = origin;
}

// Existing cells keep the old month until Rebuild, while FindCell and SetToday already compare
// with the new one, so follow this call with Rebuild.
void CMonthPage::SetMonth(int year, int month)
{
    m_year = year;
    m_month = month;
}

// Keeps the pointer, not a copy; the record must stay alive through later rebuilds.
void CMonthPage::SetFont(FontSpec* font)
{
    m_font = font;
}

void CMonthPage::SetZoom(double zoom)
{
    m_zoom = zoom;
}

void CMonthPage::SetWeekStart(int weekStart)
{
    m_weekStart = UsableWeekStart(weekStart);
}

void CMonthPage::SetWeekNumbers(int columnWidth, int gridShift, FontSpec* font)
{
    m_weekColumnWidth = columnWidth > 0 ? columnWidth : 0;
    // A shift without a column is dropped: width 0 with shift 30 leaves the grid unshifted.
    m_weekGridShift = m_weekColumnWidth > 0 ? gridShift : 0;
    m_weekFont = font;
}

void CMonthPage::SetToday(bool markToday, int year, int month, int day)
{
    m_markToday = markToday;
    m_todayYear = year;
    m_todayMonth = month;
    m_todayDay = day;
    // Day d sits at index d + 6, after the seven headers, so the bound stops at the last day and
    // an empty page skips the loop.
    for (int d = 1; static_cast<std::size_t>(d) + 6 < m_cells.size(); ++d)
        m_cells[6 + static_cast<std::size_t>(d)]->SetToday(IsMarkedToday(d));
}

bool CMonthPage::IsMarkedToday(int day) const
{
    return m_markToday && m_year == m_todayYear && m_month == m_todayMonth && day == m_todayDay;
}

// Each window is destroyed while its object still exists. Both lists end empty, so a repeated call
// does nothing.
void CMonthPage::DestroyCells()
{
    for (CDayButton* cell : m_cells) {
        cell->DestroyWindow();
        delete cell;
    }
    m_cells.clear();
    m_cells.shrink_to_fit();
    for (const auto& label : m_weekLabels)
        label->DestroyWindow();
    m_weekLabels.clear();
}

Color CMonthPage::WeekdayColor(int weekday) const
{
    if (weekday == 0)
        return m_colorSunday;
    if (weekday == 6)
        return m_colorSaturday;
    return m_colorWeekday;
}

void CMonthPage::CreateWeekNumbers(const MonthGrid& grid, const MonthLayout& layout)
{
    for (int row = 1; row <= layout.rows; ++row) {
        char caption[16];
        std::snprintf(caption, sizeof caption, "%d", WeekNumberOfRow(m_year, m_month, layout, row));
        auto label = std::make_unique<CFontLabel>();
        label->CreateControl("STATIC", caption, kWeekNumberStyle, WeekNumberRect(grid, m_weekColumnWidth, row),
                             m_parent, kWeekNumberId);
        label->SetBackColor(m_colorBack);
        if (m_weekFont) {
            label->BindFont(*m_weekFont);
            label->ApplyFont();
        }
        m_weekLabels.push_back(std::move(label));
    }
}

// Appends to m_cells, so the order of calls fixes each cell's index: headers must be created
// before days, and days in ascending order.
CDayButton* CMonthPage::CreateCell(const char* caption, const Rect& rect, int id)
{
    auto* cell = new CDayButton;
    cell->CreateControl("BUTTON", caption, kCellStyle, rect, m_parent, id);
    cell->SetFont(m_font ? m_cellFont.For(*m_font) : nullptr, true);
    m_cells.push_back(cell);
    return cell;
}

bool CMonthPage::Rebuild()
{
    // Runs before the checks, so a refused rebuild leaves the page empty instead of still showing
    // the previous month.
    DestroyCells();
    if (!m_parent || m_cellWidth < 1 || m_cellHeight < 1 || m_year < 1 || m_month < 1)
        return false;

    const MonthLayout layout = LayOutMonth(m_year, m_month, m_weekStart);
    MonthGrid grid = ScaleMonthGrid(m_cellWidth, m_cellHeight, m_origin, m_zoom);
    // Added after scaling because the shift is already in pixels at the zoom; scaling it again
    // would misplace the grid.
    grid.x0 += m_weekGridShift;

    // Saturday, Sunday and their colours stay with their weekdays wherever the week starts.
    for (int column = 0; column < 7; ++column) {
        // With a Monday start, column 0 is weekday 1 and column 6 is weekday 0, so Sunday's name
        // and colour land in the last column.
        const int weekday = layout.WeekdayOfColumn(column);
        CDayButton* cell = CreateCell(kHeaderNames[weekday], CellRect(grid, column, 0), kHeaderCellId);
        cell->m_colorBack = m_colorBack;
        cell->m_colorDay = WeekdayColor(weekday);
    }

    std::string dir;
    GetModuleDir(dir);
    CHolidayTable holidays;
    holidays.Load(dir + "holiday.csv", m_year, m_month);
    DaySchedule schedule;
    YearlySchedule yearly;
    const std::string dataDir = GetDataDir();
    // Without a yearly folder, which is the usual case, no cell looks for a yearly note.
    const bool yearlyNotes = FileExists(YearlyDir(dataDir));

    for (int day = 1; day <= layout.days; ++day) {
        const DayCellPlace place = layout.PlaceOf(day);
        char caption[16];
        std::snprintf(caption, sizeof caption, "%d", day);
        CDayButton* cell = CreateCell(caption, CellRect(grid, place.column, place.row), kDayCellId);
        cell->SetDate(m_year, m_month, day);
        cell->m_colorBack = m_colorBack;
        cell->SetToday(IsMarkedToday(day));

        schedule.SetDate(m_year, m_month, day);
        if (schedule.Exists(dataDir)) {
            schedule.Load(dataDir);
            cell->SetNote(true, schedule.color);
        } else if (yearlyNotes && LoadYearlyShownOn(dataDir, m_year, m_month, day, yearly)) {
            cell->SetNote(true, yearly.record.color);
        } else {
            cell->SetNote(false);
        }

        std::string holidayName;
        // A listed holiday outranks the weekday colour: one falling on a Sunday takes
        // m_colorHoliday, not m_colorSunday.
        if (holidays.Lookup(m_year, m_month, day, &holidayName)) {
            cell->m_colorDay = m_colorHoliday;
            if (m_toolTip)
                m_toolTip->AddTool(cell, holidayName);
        } else {
            cell->m_colorDay = WeekdayColor(layout.WeekdayOfColumn(place.column));
        }
    }
    if (m_weekColumnWidth > 0)
        CreateWeekNumbers(grid, layout);
    return true;
}

CDayButton* CMonthPage::FindCell(int year, int month, int day) const
{
    // The header's seven cells come first, then one cell per day in day order.
    if (year != m_year || month != m_month || day < 1)
        return nullptr;
    // Day 1 is index 7. A 30-day month has 37 cells, so day 31 gives index 37 and the result is
    // null.
    const std::size_t index = 6 + static_cast<std::size_t>(day);
    return index < m_cells.size() ? m_cells[index] : nullptr;
}
