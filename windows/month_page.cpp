/*
 * Keeps a month as a flat list of child buttons in which day d sits at index 6 + d, after the
 * seven header cells. Most setters only store values, which the next Rebuild reads to create the
 * cells, so parent, cell size, month, font, zoom and colours have to be set before it. SetToday
 * also updates the cells already shown. Code that adds cells must keep the creation order, because
 * SetToday and FindCell both compute the index from the day.
 */
#include "windows/month_page.h"

#include <cstdio>
#include <string>

#include "calendar/dates.h"
#include "calendar/holiday_table.h"
#include "calendar/month_page_grid.h"
#include "calendar/program_paths.h"
#include "controls/day_button.h"
#include "platform/controls.h"
#include "schedule/day_schedule.h"
#include "settings/font_spec.h"

namespace {

// Visible owner-drawn child button that reports its clicks.
constexpr std::uint32_t kCellStyle = WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_OWNERDRAW;
// 0x40000000 (child) + 0x10000000 (visible) + 0x4000 (notify) + 0xB (owner-drawn) = 0x5000400B.
static_assert(kCellStyle == 0x5000400B);

const char* const kHeaderNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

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

void CMonthPage::SetMonth(int year, int month)
{
    m_year = year;
    m_month = month;
}

// Keeps the pointer, not a copy, so the record must still exist at the next Rebuild. Null makes
// the cells be created without a font of their own.
void CMonthPage::SetFont(FontSpec* font)
{
    m_font = font;
}

void CMonthPage::SetZoom(double zoom)
{
    m_zoom = zoom;
}

void CMonthPage::SetToday(bool markToday, int year, int month, int day)
{
    m_markToday = markToday;
    m_todayYear = year;
    m_todayMonth = month;
    m_todayDay = day;
    // With no cells the loop does not run. A 30-day month has 37 cells, so d stops at 30, index
    // 36.
    for (int d = 1; static_cast<std::size_t>(d) + 6 < m_cells.size(); ++d)
        m_cells[6 + static_cast<std::size_t>(d)]->SetToday(IsMarkedToday(d));
}

bool CMonthPage::IsMarkedToday(int day) const
{
    return m_markToday && m_year == m_todayYear && m_month == m_todayMonth && day == m_todayDay;
}

void CMonthPage::DestroyCells()
{
    for (CDayButton* cell : m_cells) {
        // The window goes first, while the object behind it still exists.
        cell->DestroyWindow();
        delete cell;
    }
    m_cells.clear();
    m_cells.shrink_to_fit();
}

Color CMonthPage::ColumnColor(int column) const
{
    if (column == 0)
        return m_colorSunday;
    if (column == 6)
        return m_colorSaturday;
    return m_colorWeekday;
}

CDayButton* CMonthPage::CreateCell(const char* caption, const Rect& rect, int id)
{
    auto* cell = new CDayButton;
    cell->CreateControl("BUTTON", caption, kCellStyle, rect, m_parent, id);
    cell->SetFont(m_font ? m_cellFont.For(*m_font) : nullptr, true);
    // The list takes ownership here, and the order of the calls decides each cell's index.
    m_cells.push_back(cell);
    return cell;
}

bool CMonthPage::Rebuild()
{
    DestroyCells();
    if (!m_parent || m_cellWidth < 1 || m_cellHeight < 1 || m_year < 1 || m_month < 1)
        return false;

    const int days = DaysInMonth(m_year, m_month);
    const MonthGrid grid = ScaleMonthGrid(m_cellWidth, m_cellHeight, m_origin, m_zoom);

    for (int column = 0; column < 7; ++column) {
        CDayButton* cell = CreateCell(kHeaderNames[column], CellRect(grid, column, 0), kHeaderCellId);
        cell->m_colorBack = m_colorBack;
        cell->m_colorDay = ColumnColor(column);
    }

    std::string dir;
    GetModuleDir(dir);
    CHolidayTable holidays;
    // The file name is appended directly, so dir has to end with a separator. The list is read
    // once, then looked up for every day.
    holidays.Load(dir + "holiday.csv");
    DaySchedule schedule;
    const std::string dataDir = GetDataDir();

    for (int day = 1; day <= days; ++day) {
        const DayCellPlace place = PlaceOfDay(m_year, m_month, day);
        char caption[16];
        std::snprintf(caption, sizeof caption, "%d", day);
        CDayButton* cell = CreateCell(caption, CellRect(grid, place.column, place.row), kDayCellId);
        cell->SetDate(m_year, m_month, day);
        cell->m_colorBack = m_colorBack;
        cell->SetToday(IsMarkedToday(day));

        // One schedule object serves all days, so its date must be set before Exists and Load are
        // asked about that day.
        schedule.SetDate(m_year, m_month, day);
        if (schedule.Exists(dataDir)) {
            schedule.Load(dataDir);
            cell->SetNote(true, schedule.color);
        } else {
            cell->SetNote(false);
        }

        std::string holidayName;
        // A holiday's colour wins over the column's: a holiday on a Sunday gets m_colorHoliday,
        // not m_colorSunday.
        if (holidays.Lookup(m_year, m_month, day, &holidayName)) {
            cell->m_colorDay = m_colorHoliday;
            if (m_toolTip)
                m_toolTip->AddTool(cell, holidayName);
        } else {
            cell->m_colorDay = ColumnColor(place.column);
        }
    }
    return true;
}

CDayButton* CMonthPage::FindCell(int year, int month, int day) const
{
    // The header's seven cells come first, then one cell per day in day order.
    if (year != m_year || month != m_month || day < 1)
        return nullptr;
    const std::size_t index = 6 + static_cast<std::size_t>(day);
    // In a 30-day month day 31 gives index 37, equal to the cell count, so the result is null. The
    // same check covers a page without cells.
    return index < m_cells.size() ? m_cells[index] : nullptr;
}
