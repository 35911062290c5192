// The dialog base on a window: stored switches, edge snapping on moves, the background brush,
// the drag-from-anywhere hit test, the idle refresh and the extended style functions.
#include <iterator>

#include <gtest/gtest.h>

#include "controls/color_label.h"
#include "controls/window_style.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "tests/controls/host.h"

namespace {

// The snap area shared by the snapping tests: its right edge is at 1024 and its bottom edge at
// 738.
const Rect kArea{0, 0, 1024, 738};

Rect WindowRectOf(CWindow& w)
{
    Rect r;
    w.GetWindowRect(r);
    return r;
}

LayeredState AppliedTo(const CWindow& w) { return AppliedLayered(w); }

TEST(DlgBase, OpacityIsClampedToTheByteRangeAndApplied)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    host.SetLayered(true);
    // The first element names std::pair so that the type of the list can be deduced; the others
    // follow it. The values lie beyond both ends of 0 to 255, on them, and between.
    for (auto [given, stored] : {std::pair{300, 255}, {-5, 0}, {255, 255}, {0, 0}, {100, 100}}) {
        host.SetAlpha(given);
        EXPECT_EQ(host.Alpha(), stored) << given;
        EXPECT_EQ(AppliedTo(host).alpha, stored) << given;
        EXPECT_EQ(AppliedTo(host).flags, LWA_ALPHA);
    }
}

TEST(DlgBase, ColourKeyAndOpacityReplaceEachOther)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    host.SetLayered(true);
    host.SetAlpha(100);
    // The key takes the place of the opacity in the window's layered state: the flags become
    // LWA_COLORKEY alone, not both bits together.
    host.SetColorKey(CTestHost::kBack);
    EXPECT_EQ(AppliedTo(host).flags, LWA_COLORKEY);
    EXPECT_EQ(AppliedTo(host).key, CTestHost::kBack);
    EXPECT_EQ(host.Alpha(), 100) << "the key is not stored and leaves the opacity setting alone";
    // Setting an opacity again drops the key in turn.
    host.SetAlpha(180);
    EXPECT_EQ(AppliedTo(host).flags, LWA_ALPHA);
    host.SetLayered(false);
    EXPECT_EQ(AppliedTo(host).flags, 0u) << "a window that stops being layered is opaque again";
}

TEST(DlgBase, AWindowThatIsNotLayeredStaysOpaque)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    // Both calls come without SetLayered(true), so neither may reach the window and the flags stay
    // 0.
    host.SetAlpha(50);
    host.SetColorKey(CTestHost::kBack);
    EXPECT_EQ(AppliedTo(host).flags, 0u);
}

TEST(DlgBase, SwitchingSnapOffKeepsDistanceAndAreaForDirectSnaps)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    host.EnableEdgeSnap(true, 5, kArea);
    // The call that switches off passes a different distance and area on purpose; both must be
    // ignored, so 5 and kArea remain.
    host.EnableEdgeSnap(false, 50, {100, 100, 200, 200});
    EXPECT_FALSE(host.IsSnapOn());
    EXPECT_EQ(host.SnapDistance(), 5);
    EXPECT_EQ(host.SnapArea(), kArea);

    const Rect before = WindowRectOf(host);
    // An x of 3 is within the distance of 5, so this move would end at 0 if snapping were on.
    host.MoveWindow(3, 300, before.Width(), before.Height());
    PumpEvents();
    EXPECT_EQ(WindowRectOf(host).left, 3) << "moves are not snapped while off";

    // A direct call snaps even while the switch is off, using the kept values: 3 is less than 5
    // from the left edge of kArea, so the window goes to 0 and keeps its width.
    host.SnapToEdges();
    PumpEvents();
    const Rect after = WindowRectOf(host);
    EXPECT_EQ(after.left, 0);
    EXPECT_EQ(after.Width(), before.Width());
}

TEST(DlgBase, MovesSnapOntoTheAreaWhileOn)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    host.EnableEdgeSnap(true, 5, kArea);
    const Rect r = WindowRectOf(host);
    struct Case {
        int x, y;
        Point expected;
    };
    // The distance itself is outside the range: 4 snaps to 0 but 5 stays. A window beyond the
    // edge, at -20, is brought back to 0. The last case ends 2 pixels above the bottom edge and is
    // moved down onto it.
    const Case cases[] = {{4, 300, {0, 300}}, {5, 300, {5, 300}}, {-20, 300, {0, 300}},
                          {300, kArea.bottom - r.Height() - 2, {300, kArea.bottom - r.Height()}}};
    for (const auto& c : cases) {
        host.MoveWindow(c.x, c.y, r.Width(), r.Height());
        PumpEvents();
        const Rect now = WindowRectOf(host);
        EXPECT_EQ(now.TopLeft(), c.expected) << c.x << ", " << c.y;
        // Snapping shifts the window and must not stretch it.
        EXPECT_EQ(now.Width(), r.Width());
        EXPECT_EQ(now.Height(), r.Height());
    }
}

TEST(DlgBase, StoredSwitchesComeBackWhenTheWindowIsCreated)
{
    CTestHost host;
    // The switches are set before there is a window, so they can only be stored here; Open() has
    // to apply them.
    host.SetTopMost(true);
    host.SetLayered(true);
    host.SetAlpha(120);
    ASSERT_TRUE(host.Open());
    EXPECT_TRUE(host.IsTopMostBand());
    EXPECT_TRUE(host.GetWindowLong(GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(host.Alpha(), 120);
    EXPECT_EQ(AppliedTo(host).alpha, 120);

    host.SetTopMost(false);
    EXPECT_FALSE(host.IsTopMostBand());
}

TEST(DlgBase, BackgroundRepaintsInTheNewColourWithOneBrushAndLabelsKeepTheirs)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    CColorLabel swatch;
    ASSERT_TRUE(swatch.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, &host, 1039));
    swatch.SetBackColor(0x0000FF00);
    // Counted after the label has its colour, so that only the dialog's own change is measured. An
    // equal count afterwards means the old background brush went when the new one came.
    const int brushes = CBrush::LiveCount();
    host.SetBackColor(0x00336699);
    EXPECT_EQ(CBrush::LiveCount(), brushes);
    PumpEvents();
    auto image = host.Render();
    // The label covers 10 to 30 in both directions: (100, 60) is dialog background, (20, 20) lies
    // on the label.
    EXPECT_EQ(host.PixelAt(*image, 100, 60), Color{0x00336699});
    EXPECT_EQ(host.PixelAt(*image, 20, 20), Color{0x0000FF00});
}

TEST(DlgBase, TheBackgroundAnswersAsCaption)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    Point inside{50, 50};
    // The hit test takes screen coordinates, as WM_NCHITTEST does. HTCAPTION makes the system
    // treat a press there as one on the title bar, which lets the user drag the window.
    host.ClientToScreen(inside);
    EXPECT_EQ(host.HitTestAsCaption(inside), HTCAPTION);
}

// Adds one update handler for control 1100 to the test host and counts its calls. Its message
// table links to that of CDlgBase, so the base's own handlers stay reachable.
class CIdleHost : public CTestHost {
public:
    void OnUpdateToggle(CCommandState& state)
    {
        ++updates;
        state.SetCheck(1);
    }
    int updates = 0;

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CIdleHost::kEntries[] = {msg::Update<&CIdleHost::OnUpdateToggle>(1100)};
const MessageTable CIdleHost::kMessageTable = {&CDlgBase::kMessageTable, kEntries, std::size(kEntries)};

TEST(DlgBase, IdleTurnRunsTheUpdateHandlersOfTheControls)
{
    CIdleHost host;
    ASSERT_TRUE(host.Open());
    CButton toggle;
    // The id has to match the entry in kEntries, or the handler is not tied to this button.
    ASSERT_TRUE(toggle.CreateControl("BUTTON", "x", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, {5, 5, 60, 20}, &host, 1100));
    host.SendMessage(WM_KICKIDLE);
    // At least one call is asked for, not exactly one. The check mark then proves that the
    // handler's state reached the control.
    EXPECT_GE(host.updates, 1);
    EXPECT_EQ(toggle.GetCheck(), 1);
}

TEST(WindowStyle, BitsAreWrittenOnlyWhenTheyChange)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    // Opening the window may already have written styles, so the counts are taken relative to this
    // one. Of each pair of equal calls only the first changes a bit: one write after adding, two
    // after removing.
    const int writes = host.GetWindowLongWrites();
    AddExStyle(host, WS_EX_LAYERED);
    AddExStyle(host, WS_EX_LAYERED);
    EXPECT_EQ(host.GetWindowLongWrites(), writes + 1);
    RemoveExStyle(host, WS_EX_LAYERED);
    RemoveExStyle(host, WS_EX_LAYERED);
    EXPECT_EQ(host.GetWindowLongWrites(), writes + 2);
    EXPECT_FALSE(host.GetWindowLong(GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST(WindowStyle, ToolWindowHasNoAppWindowBit)
{
    CTestHost host;
    ASSERT_TRUE(host.Open());
    // Set beforehand so that HideFromTaskbar has a bit to clear; WS_EX_APPWINDOW would otherwise
    // keep a taskbar button for the window.
    AddExStyle(host, WS_EX_APPWINDOW);
    host.HideFromTaskbar();
    const std::uint32_t style = host.GetWindowLong(GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(style & WS_EX_APPWINDOW);
}

}  // namespace
