// Dragging by the hit test: a left press on the window's background, or on a control that passes
// the mouse on, asks WM_NCHITTEST; a caption answer moves the window step by step, each step an
// ordinary move with WM_MOVE, so that a window that snaps in WM_MOVE snaps during the drag; the
// release ends the drag with one WM_EXITSIZEMOVE.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/std_dialogs.h"
#include "support.h"

namespace {

class CDraggable : public CDialog {
public:
    CDraggable() : CDialog(104) {}
    LResult OnHitTest(Point screen)
    {
        ++hitTests;
        const LResult answer = DefWindowProc(WM_NCHITTEST, 0, msg::LParamFromPoint(screen));
        return answer == HTCLIENT ? HTCAPTION : answer;
    }
    void OnMove(int x, int y)
    {
        moves.push_back({x, y});
        // Snaps onto x = 0 within 20 pixels of it.
        Rect r;
        GetWindowRect(r);
        if (r.left > 0 && r.left < 20)
            MoveWindow(0, r.top, r.Width(), r.Height());
    }
    void OnPress(unsigned, Point) { ++clientPresses; }
    void OnSysCommand(unsigned command, LParam) { sysCommand = command; }
    LResult OnInitMenu(WParam, LParam)
    {
        ++menuInits;
        CheckSystemMenuItem(16, checkAbout);
        EnableSystemMenuItem(16, !greyAbout);
        return 0;
    }
    unsigned sysCommand = 0;
    int menuInits = 0;
    bool checkAbout = false;
    bool greyAbout = false;
    void OnDragEnded() { dragEnds.push_back(static_cast<int>(moves.size())); }
    std::vector<int> dragEnds;  // how many moves had been seen at each end of a drag
    int hitTests = 0;
    int clientPresses = 0;
    std::vector<Point> moves;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CDraggable::kEntries[] = {
    msg::HitTest<&CDraggable::OnHitTest>(),
    msg::Move<&CDraggable::OnMove>(),
    msg::MouseButton<&CDraggable::OnPress>(WM_LBUTTONDOWN),
    msg::SysCommand<&CDraggable::OnSysCommand>(),
    msg::Raw<&CDraggable::OnInitMenu>(WM_INITMENU),
    msg::Simple<&CDraggable::OnDragEnded>(WM_EXITSIZEMOVE),
};
const MessageTable CDraggable::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

TEST(CaptionDrag, MovesTheWindowStepByStepWithAMoveNoticeEachTime)
{
    CDraggable window;
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_SHOW);
    window.MoveWindow(100, 50, 266, 84);
    window.moves.clear();
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);

    // The press lands on the white rectangle, which does not take the mouse.
    CWindow* area = window.GetDlgItem(1037);
    ASSERT_TRUE(area);
    Rect areaRect;
    area->GetWindowRect(areaRect);
    const QPoint press(areaRect.left + 4, areaRect.top + 4);
    SendMouse(NativeWidget(area), QEvent::MouseButtonPress, {4, 4}, press);
    EXPECT_EQ(window.hitTests, 1);
    EXPECT_EQ(window.clientPresses, 0) << "a caption press is not a client press";

    struct Step {
        QPoint delta;
        Point windowAt;
    } const steps[] = {
        {{5, 0}, {105, 50}},
        {{10, 7}, {110, 57}},
        {{-85, 7}, {0, 57}},   // 15 is within 20 of the edge: the window snaps onto it
        {{-70, 20}, {30, 70}},  // far enough again
    };
    QWidget* client = ClientWidget(&window);
    for (const Step& s : steps) {
        const QPoint global = press + s.delta;
        SendMouse(client, QEvent::MouseMove, client->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton);
        Rect r;
        window.GetWindowRect(r);
        EXPECT_EQ(r.TopLeft(), s.windowAt) << s.delta.x() << "," << s.delta.y();
        EXPECT_EQ(r.Width(), 266);
        ASSERT_FALSE(window.moves.empty());
        EXPECT_EQ(window.moves.back(), (Point{s.windowAt.x + frame, s.windowAt.y + frame})) << "the client's corner";
    }
    EXPECT_EQ(window.moves.size(), 5u) << "four steps and the snap";
    EXPECT_TRUE(window.dragEnds.empty()) << "no end is told while the button is down";
    SendMouse(client, QEvent::MouseButtonRelease, {0, 0}, press, Qt::LeftButton, Qt::NoButton);
    const QPoint after = press + QPoint(200, 200);
    SendMouse(client, QEvent::MouseMove, client->mapFromGlobal(after), after, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window.moves.size(), 5u) << "the drag ended with the release";
    // The window hears of the end once, after the last move.
    EXPECT_EQ(window.dragEnds, std::vector<int>{5});
}

TEST(CaptionDrag, AControlThatTakesTheMouseIsNoCaption)
{
    CDraggable window;
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_SHOW);
    CStatic swatch;  // notifies clicks, so it takes the mouse itself
    ASSERT_TRUE(swatch.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, {0, 0, 10, 10}, &window, 700));
    Rect r;
    swatch.GetWindowRect(r);
    SendMouse(NativeWidget(&swatch), QEvent::MouseButtonPress, {2, 2}, {r.left + 2, r.top + 2});
    EXPECT_EQ(window.hitTests, 0);
}

TEST(CaptionDrag, ARightClickOnACaptionHitOpensTheSystemMenu)
{
    CDraggable window;
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_SHOW);
    window.AppendSystemMenuItem(16, "about");
    modal_test::AnswerNext([](modal_test::Request& request) {
        request.menuCommand = 16;
        return 16;
    });
    QWidget* client = ClientWidget(&window);
    const QPoint global = client->mapToGlobal(QPoint(3, 70));
    SendMouse(client, QEvent::MouseButtonPress, {3, 70}, global, Qt::RightButton, Qt::RightButton);
    SendMouse(client, QEvent::MouseButtonRelease, {3, 70}, global, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(window.sysCommand, 16u);
}

// The window sets its items' states when told the menu is about to show, each time it shows; a
// greyed item, chosen all the same, gives no command.
TEST(CaptionDrag, TheSystemMenuShowsTheStatesTheWindowGaveJustBeforeAndAGreyedItemChoosesNothing)
{
    CDraggable window;
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_SHOW);
    window.AppendSystemMenuItem(16, "about");
    QWidget* client = ClientWidget(&window);
    const QPoint global = client->mapToGlobal(QPoint(3, 70));
    const struct {
        bool check, grey;
        unsigned command;
    } cases[] = {{false, false, 16}, {true, true, 0}, {true, false, 16}};
    for (const auto& c : cases) {
        window.checkAbout = c.check;
        window.greyAbout = c.grey;
        window.sysCommand = 0;
        bool checked = !c.check, enabled = c.grey;
        modal_test::AnswerNext([&](modal_test::Request& request) {
            checked = window.IsSystemMenuItemChecked(16);
            enabled = window.IsSystemMenuItemEnabled(16);
            request.menuCommand = 16;
            return 16;
        });
        SendMouse(client, QEvent::MouseButtonPress, {3, 70}, global, Qt::RightButton, Qt::RightButton);
        SendMouse(client, QEvent::MouseButtonRelease, {3, 70}, global, Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(checked, c.check);
        EXPECT_EQ(enabled, !c.grey);
        EXPECT_EQ(window.sysCommand, c.command) << "grey " << c.grey;
    }
    EXPECT_EQ(window.menuInits, 3);
    EXPECT_FALSE(window.IsSystemMenuItemEnabled(17)) << "not in the menu";
}

// Mouse-leave tracking gives exactly one notice per request.
class CHoverLog : public CButton {
public:
    void OnMouseMove(unsigned, Point)
    {
        if (!inside) {
            inside = true;
            TrackMouseLeave(*this);
        }
        Default();
    }
    void OnMouseLeave()
    {
        inside = false;
        ++leaves;
    }
    bool inside = false;
    int leaves = 0;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CHoverLog::kEntries[] = {
    msg::MouseMove<&CHoverLog::OnMouseMove>(),
    msg::MouseLeave<&CHoverLog::OnMouseLeave>(),
};
const MessageTable CHoverLog::kMessageTable = {&CButton::kMessageTable, kEntries, std::size(kEntries)};

TEST(MouseLeave, OneNoticePerRequest)
{
    CDialog window(104);
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_SHOW);
    CHoverLog button;  // away from the window's corner, where the offscreen pointer enters
    ASSERT_TRUE(button.CreateControl("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {50, 30, 80, 50}, &window, 701));
    QWidget* widget = NativeWidget(&button);
    Rect r;
    button.GetWindowRect(r);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
    for (int x : {2, 5, 9})
        SendMouse(widget, QEvent::MouseMove, {x, 5}, {r.left + x, r.top + 5}, Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    QCoreApplication::sendEvent(widget, &leave);
    ProcessPending();
    EXPECT_EQ(button.leaves, 1);

    // Asked for while the mouse is elsewhere (it left quickly): the notice comes at once.
    TrackMouseLeave(button);
    ProcessPending();
    EXPECT_EQ(button.leaves, 2);
}

}  // namespace
