#pragma once
// The arithmetic of the main window's layout: rectangles and font heights at a display scale,
// the window size with its three zoom cuts, the size steps and where the windows beside the main
// window go. Plain numbers only, so every rule can be checked without a display.

#include "calendar/truncate.h"
#include "os/win_types.h"

// A control rectangle at scale 1.0 (relative to the window) at another scale: the top-left
// corner is scaled and truncated, and so is each extent added to the truncated corner.
Rect ScaleLayoutRect(const Rect& base, double scale);

// Height of every font of the main window: trunc(scale * 12).
int FontHeightForScale(double scale);

// The display-scale steps of ▲ and ▽: 0.2 at a time, with a margin of 0.001 at both limits so
// that values a little off the grid still step.
constexpr double kSizeStep = 0.2;
constexpr double kSizeMin = 1.0;
constexpr double kSizeMax = 2.0;
constexpr double kSizeMargin = 0.001;
bool CanGrow(double size);
bool CanShrink(double size);

// A display scale that keeps the whole window (baseWidth x baseHeight at scale 1.0, uncut) on a
// work area of the given size: size itself where it fits, else the largest scale at which the
// window just fits. The steps' own range is never cut into, so a size up to kSizeMax stays as
// it is on any screen; nor is a size that is not a number.
double ScaleThatFits(double size, int baseWidth, int baseHeight, Size work);

// What the three zoom flags leave of the window, with the cut marks' screen edges (already at
// the current scale).
// The week-number columns (DISP/WEEKNUMBERS): one narrow column at the left of each month page.
// Its width and its font height follow the scale as the window's other sizes do; the font is
// smaller than the calendar's and the column just holds two of its digits.
constexpr int kWeekColumnBaseWidth = 14;
constexpr double kWeekNumberFontBase = 10.0;
int WeekColumnWidth(double scale);       // trunc(scale * 14)
int WeekNumberFontHeight(double scale);  // trunc(scale * 10)

// Where the columns go, from the scale-1.0 rectangles: the band of the window that holds the
// month pages (from the top of the mark below the top area to the top of the mark above the
// bottom strip) and the left edges of the two pages. A control in the band moves right by one
// column from the left page's left edge on and by two from the right page's; the top area and
// the bottom strip stay where they are.
struct WeekColumnBand {
    int top = 0;
    int bottom = 0;
    int leftPage = 0;
    int rightPage = 0;
};
int WeekColumnsBefore(const Rect& control, const WeekColumnBand& band);

struct ZoomCuts {
    bool zoomTop = true;     // off: the window ends at topCut
    bool zoomBottom = true;  // off (and zoomTop on): the window ends at bottomCut
    bool zoomRight = true;   // off: the window ends at rightCut
    int topCut = 0;          // screen top of the mark below the top area
    int bottomCut = 0;       // screen top of the mark above the bottom strip
    int rightCut = 0;        // screen left of the mark before the second month
    int extraWidth = 0;      // added to the uncut width: the week-number columns
};

// The window rectangle at scale: the current top-left corner with the scale-1.0 size times the
// scale (each edge truncated), then cut as the flags say.
Rect ScaledWindowRect(const Rect& current, int baseWidth, int baseHeight, double scale, const ZoomCuts& cuts);

// The processor bar: directly below the label, as wide as it, keeping its own height.
Rect BarRectBelow(const Rect& label, int barHeight);

// Cell size of a month page over an area: a seventh of its width and of its height.
Size MonthCellSize(const Rect& area);

// The input window against the main window's left edge, tops aligned; then pulled right onto the
// work area's left edge and down onto its top edge if it would stick out there. Never pushed
// left or up.
Rect PlaceInputWindow(const Rect& mainWindow, const Rect& inputWindow, const Rect& workArea);

// The settings window against the main window's left edge, tops aligned, then kept inside the
// work area on all four sides; one larger than the work area lies on its left and top edges.
Rect PlaceSettingsWindow(const Rect& mainWindow, const Rect& settingsWindow, const Rect& workArea);
