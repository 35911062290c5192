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
//   icon INDEX BITMAP L T R B                   the icon picker's cells, five in a row
// Usage: tessaly_template_rects [--days YEAR MONTH]; needs a Qt platform (offscreen will do) for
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
constexpr int kLeftArea = 1025, kRightArea = 1026;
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

// The cells as a month page lays them out over its area (a seventh of the area per cell).
void PrintDays(int page, const Rect& area, int year, int month)
{
    const Size cell = MonthCellSize(area);
    const MonthGrid grid = ScaleMonthGrid(cell.cx, cell.cy, area.TopLeft(), 1.0);
    for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        const DayCellPlace place = PlaceOfDay(year, month, day);
        const Rect r = CellRect(grid, place.column, place.row);
        std::printf("day %d %d %d %d %d %d %d %d\n", page, year, month, day, r.left, r.top, r.right, r.bottom);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int year = 0, month = 0;
    if (argc == 4 && std::strcmp(argv[1], "--days") == 0) {
        year = std::atoi(argv[2]);
        month = std::atoi(argv[3]);
        if (year < 1 || month < 1 || month > 12) {
            std::fprintf(stderr, "no such month: %s %s\n", argv[2], argv[3]);
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--days YEAR MONTH]\n", argv[0]);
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
        const CDialog dialog(kMainTemplate);
        int nextYear = year, nextMonth = month;
        NextMonth(year, month, &nextYear, &nextMonth);
        PrintDays(0, ControlRect(dialog, *left), year, month);
        PrintDays(1, ControlRect(dialog, *right), nextYear, nextMonth);
    }
    return 0;
}
