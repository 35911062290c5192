#pragma once
// One month shown over an area of its owner window: a header row of weekday names and one day
// cell per day, in seven columns from Sunday or Monday, and optionally a column of ISO week
// numbers at its left. The page draws nothing itself; it creates, places, colours and owns the
// cells, and builds all of them anew on every Rebuild, reading the holiday list, the day files
// and the yearly notes again each time. A cell with a note carries the dated note's colour, or
// the yearly note's when the day has only that.

#include <memory>
#include <vector>

#include "controls/record_font.h"
#include "os/win_types.h"

class CDayButton;
class CFontLabel;
struct MonthGrid;
struct MonthLayout;
class CToolTip;
class CWindow;
class FontSpec;

class CMonthPage {
public:
    CMonthPage() = default;
    ~CMonthPage();
    CMonthPage(const CMonthPage&) = delete;
    CMonthPage& operator=(const CMonthPage&) = delete;

    void SetCellSize(int width, int height);  // unscaled
    void Attach(CWindow* parent, CToolTip* toolTip, Point origin);
    void SetMonth(int year, int month);
    void SetFont(FontSpec* font);
    void SetZoom(double zoom);
    // The weekday of the first column (0 Sunday, 1 Monday; others count as Sunday).
    void SetWeekStart(int weekStart);
    // A week-number column columnWidth pixels wide (at the zoom; 0: none) left of the grid, which
    // moves right by gridShift pixels to make room for it and for any column left of the page.
    // The numbers are drawn with font, whose colour they take where it reads on the background.
    void SetWeekNumbers(int columnWidth, int gridShift, FontSpec* font);
    // Which day is today and whether its cell carries the today mark. Cells built from now on
    // follow it; the cells shown now are marked or unmarked at once, without a rebuild.
    void SetToday(bool markToday, int year, int month, int day);

    // Destroys every cell, then builds the header and the day cells at the current zoom. False,
    // with no cells, when there is no parent, a cell size below 1 or a year or month below 1.
    bool Rebuild();
    void DestroyCells();

    // The cell of that day, or null when this page does not show it.
    CDayButton* FindCell(int year, int month, int day) const;

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    double Zoom() const { return m_zoom; }
    const std::vector<CDayButton*>& Cells() const { return m_cells; }
    // The week-number labels, one per week row from the first; empty without the column.
    const std::vector<std::unique_ptr<CFontLabel>>& WeekNumberLabels() const { return m_weekLabels; }

    Color m_colorHoliday = 0;
    Color m_colorSaturday = 0;
    Color m_colorSunday = 0;
    Color m_colorWeekday = 0;
    Color m_colorBack = 0;

    static constexpr int kHeaderCellId = 2;
    static constexpr int kDayCellId = 1;
    static constexpr int kWeekNumberId = 3;

private:
    CDayButton* CreateCell(const char* caption, const Rect& rect, int id);
    bool IsMarkedToday(int day) const;
    Color WeekdayColor(int weekday) const;
    void CreateWeekNumbers(const MonthGrid& grid, const MonthLayout& layout);

    int m_cellWidth = 0;
    int m_cellHeight = 0;
    CWindow* m_parent = nullptr;
    CToolTip* m_toolTip = nullptr;
    Point m_origin{};
    int m_year = 0;
    int m_month = 0;
    double m_zoom = 1.0;
    FontSpec* m_font = nullptr;
    CRecordFont m_cellFont;  // the cells' font, built from *m_font
    bool m_markToday = false;
    int m_todayYear = 0;
    int m_todayMonth = 0;
    int m_todayDay = 0;
    std::vector<CDayButton*> m_cells;
    int m_weekStart = 0;
    int m_weekColumnWidth = 0;
    int m_weekGridShift = 0;
    FontSpec* m_weekFont = nullptr;
    std::vector<std::unique_ptr<CFontLabel>> m_weekLabels;
};
