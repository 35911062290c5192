// Prints where the controls of the dialog templates lie in pixels, so that the end-to-end tests
// click real controls where the templates put them rather than at positions written into the
// tests. Rectangles are client coordinates of their window at display scale 1.0, left top right
// bottom, the right and bottom one pixel outside:
//   window TEMPLATE FRAME WIDTH HEIGHT          the client size and the frame drawn around it
//   control TEMPLATE ID CLASS L T R B           every control (CLASS: static, button, edit,
//                                               trackbar); one without a number is named nN,
//                                               N its place in the template counted from 0
//   day PAGE YEAR MONTH DAY L T R B             the day cells of the main window's two month
//                                               pages when the first shows YEAR/MONTH (--days)
//   header PAGE COLUMN WEEKDAY L T R B          their weekday cells (WEEKDAY 0 = Sunday)
//   week PAGE ROW NUMBER L T R B                with --week-numbers: the week-number cell of each
//                                               week row and the ISO week it shows; the pages
//                                               then lie where the columns move them
//   icon INDEX BITMAP L T R B                   the icon picker's cells, five in a row
// Usage: tessaly_template_rects [--days YEAR MONTH [--week-start N] [--week-numbers]]; needs a Qt platform (offscreen will do) for
// the template fonts' measures.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gadget/layout_math.h"
#include "calendar/dates.h"
#include "calendar/month_page_grid.h"
#include "platform/dialog.h"
#include "platform/resources.h"

namespace {

constexpr int kTemplates[] = {102, 103, 104, 105};
constexpr int kMainTemplate = 102;
constexpr int kLeftArea = 1025, kRightArea = 1026, kCutTop = 1005, kCutBottom = 1015;
// The icon picker lays its fifteen icons out in a grid of its own (not in its template): five
// columns of 32 x 32 pixels, 5 pixels from the window's edges, bitmaps 134 to 148.
constexpr int kIconColumns = 5, kIconCell = 32, kIconMargin = 5, kFirstIcon = 134, kIconCount = 15;

const char* ClassName(ControlClass cls)
{
    switch (cls) {
    case ControlClass::Static: return "static";
    case ControlClass::Button: return "button";
    case ControlClass::Edit: return "edit";
    case ControlClass::Trackbar: return "trackbar";
    }
    return "static";
}

int FrameOf(const DialogTemplate& t)
{
    const bool caption = (t.style & WS_CAPTION) == WS_CAPTION;
    return !caption && (t.style & (DS_MODALFRAME | WS_DLGFRAME)) ? 3 : 0;
}

Rect ControlRect(const CDialog& dialog, const ControlTemplate& c)
{
    return dialog.MapDialogRect({c.x, c.y, c.x + c.cx, c.y + c.cy});
}

const ControlTemplate* FindControl(const DialogTemplate& t, int id)
{
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        if (t.controls[i].id == id)
            return &t.controls[i];
    }
    return nullptr;
}

void PrintTemplate(const DialogTemplate& t)
{
    const CDialog dialog(t.id);
    const Rect client = dialog.MapDialogRect({0, 0, t.cx, t.cy});
    std::printf("window %d %d %d %d\n", t.id, FrameOf(t), client.Width(), client.Height());
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        const Rect r = ControlRect(dialog, c);
        char name[32];
        if (c.id < 0)
            std::snprintf(name, sizeof name, "n%zu", i);
        else
            std::snprintf(name, sizeof name, "%d", c.id);
        std::printf("control %d %s %s %d %d %d %d\n", t.id, name, ClassName(c.cls), r.left, r.top, r.right, r.bottom);
    }
}

// The cells as a month page lays them out over its area (a seventh of the area per cell), moved
// right by the week-number columns left of it (columnsBefore, each weekColumn wide; 0 without).
void PrintDays(int page, const Rect& area, int year, int month, int weekStart, int columnsBefore, int weekColumn)
{
    const Size cell = MonthCellSize(area);
    MonthGrid grid = ScaleMonthGrid(cell.cx, cell.cy, area.TopLeft(), 1.0);
    grid.x0 += columnsBefore * weekColumn;
    const MonthLayout layout = LayOutMonth(year, month, weekStart);
    for (int column = 0; column < 7; ++column) {
        const Rect r = CellRect(grid, column, 0);
        std::printf("header %d %d %d %d %d %d %d\n", page, column, layout.WeekdayOfColumn(column), r.left, r.top, r.right,
                    r.bottom);
    }
    for (int day = 1; day <= layout.days; ++day) {
        const DayCellPlace place = layout.PlaceOf(day);
        const Rect r = CellRect(grid, place.column, place.row);
        std::printf("day %d %d %d %d %d %d %d %d\n", page, year, month, day, r.left, r.top, r.right, r.bottom);
    }
    for (int row = 1; weekColumn > 0 && row <= layout.rows; ++row) {
        const Rect r = WeekNumberRect(grid, weekColumn, row);
        std::printf("week %d %d %d %d %d %d %d\n", page, row, WeekNumberOfRow(year, month, layout, row), r.left, r.top,
                    r.right, r.bottom);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int year = 0, month = 0, weekStart = kWeekStartSunday;
    bool weekNumbers = false;
    bool usage = false;
    if (argc >= 4 && std::strcmp(argv[1], "--days") == 0) {
        year = std::atoi(argv[2]);
        month = std::atoi(argv[3]);
        if (year < 1 || month < 1 || month > 12) {
            std::fprintf(stderr, "no such month: %s %s\n", argv[2], argv[3]);
            return 2;
        }
        for (int i = 4; i < argc; ++i) {
            if (std::strcmp(argv[i], "--week-numbers") == 0)
                weekNumbers = true;
            else if (std::strcmp(argv[i], "--week-start") == 0 && i + 1 < argc)
                weekStart = UsableWeekStart(std::atoi(argv[++i]));
            else
                usage = true;
        }
    } else if (argc != 1) {
        usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s [--days YEAR MONTH [--week-start N] [--week-numbers]]\n", argv[0]);
        return 2;
    }
    EnsureToolkit(argc, argv);

    for (int id : kTemplates) {
        const DialogTemplate* t = FindDialogTemplate(id);
        if (!t) {
            std::fprintf(stderr, "template %d is missing\n", id);
            return 1;
        }
        PrintTemplate(*t);
    }
    for (int i = 0; i < kIconCount; ++i) {
        const int left = kIconMargin + (i % kIconColumns) * kIconCell;
        const int top = kIconMargin + (i / kIconColumns) * kIconCell;
        std::printf("icon %d %d %d %d %d %d\n", i, kFirstIcon + i, left, top, left + kIconCell, top + kIconCell);
    }
    if (year > 0) {
        const DialogTemplate* main = FindDialogTemplate(kMainTemplate);
        const ControlTemplate* left = FindControl(*main, kLeftArea);
        const ControlTemplate* right = FindControl(*main, kRightArea);
        if (!left || !right)
            return 1;
        const ControlTemplate* cutTop = FindControl(*main, kCutTop);
        const ControlTemplate* cutBottom = FindControl(*main, kCutBottom);
        if (!cutTop || !cutBottom)
            return 1;
        const CDialog dialog(kMainTemplate);
        int nextYear = year, nextMonth = month;
        NextMonth(year, month, &nextYear, &nextMonth);
        const Rect leftArea = ControlRect(dialog, *left), rightArea = ControlRect(dialog, *right);
        const WeekColumnBand band{ControlRect(dialog, *cutTop).top, ControlRect(dialog, *cutBottom).top, leftArea.left,
                                  rightArea.left};
        const int weekColumn = weekNumbers ? WeekColumnWidth(1.0) : 0;
        PrintDays(0, leftArea, year, month, weekStart, WeekColumnsBefore(leftArea, band), weekColumn);
        PrintDays(1, rightArea, nextYear, nextMonth, weekStart, WeekColumnsBefore(rightArea, band), weekColumn);
    }
    return 0;
}
