// Message tables: a class's own entries come first, then its base's, then the default
// processing; commands match by control number and notification code; a control's own click
// and colour request go back to it before its parent sees them.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <iterator>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"
#include "support.h"

namespace {

// Sends messages to windows whose message tables are chained by class, and clicks or paints
// controls on a dialog, to show who gets to answer. In the dispatch test each handler appends a
// line to this shared log, which is cleared before each case, and the log and the returned number
// together identify the route. The reflection tests use click counts, the parent's command list
// and rendered pixels instead.
std::vector<std::string> g_log;

class CBaseWindow : public CWindow {
public:
    LResult OnAppBase(WParam, LParam) { g_log.push_back("base app"); return 1; }
    LResult OnAppPlusOneBase(WParam, LParam) { g_log.push_back("base app+1"); return 2; }
    void OnSave() { g_log.push_back("base save"); }
    // Returns 99 whatever the base class answers, so a test can tell the default route from the
    // handlers, which return 1 to 4. The log line holds the message's distance from WM_APP.
    LResult DefWindowProc(std::uint32_t msg, WParam w, LParam l) override
    {
        g_log.push_back("default " + std::to_string(msg - WM_APP));
        CWindow::DefWindowProc(msg, w, l);
        return 99;
    }
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CBaseWindow::kEntries[] = {
    msg::Raw<&CBaseWindow::OnAppBase>(WM_APP),
    msg::Raw<&CBaseWindow::OnAppPlusOneBase>(WM_APP + 1),
    msg::Command<&CBaseWindow::OnSave>(100),
};
// The first field links to the base class's table, where the search goes on when this class has no
// match. The entries must be defined above this line, because std::size needs the array's complete
// type.
const MessageTable CBaseWindow::kMessageTable = {&CWindow::kMessageTable, kEntries, std::size(kEntries)};

class CDerivedWindow : public CBaseWindow {
public:
    LResult OnAppDerived(WParam, LParam) { g_log.push_back("derived app"); return 3; }
    LResult OnAppDerivedAgain(WParam, LParam) { g_log.push_back("second entry"); return 4; }
    // Default() takes no arguments and works on the message being handled: for WM_APP + 3 the log
    // continues with "default 3" and the result is 99.
    LResult OnDefaulting(WParam, LParam) { g_log.push_back("derived app+3"); return Default(); }
    void OnChange() { g_log.push_back("derived change"); }
    void OnRange(int id) { g_log.push_back("range " + std::to_string(id)); }
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
// The entry for control 100 claims EN_CHANGE only, so other codes for that number still reach the
// base class's entry.
const MessageEntry CDerivedWindow::kEntries[] = {
    msg::Raw<&CDerivedWindow::OnAppDerived>(WM_APP),
    msg::Raw<&CDerivedWindow::OnAppDerivedAgain>(WM_APP),  // never reached: the first match wins
    msg::Raw<&CDerivedWindow::OnDefaulting>(WM_APP + 3),
    msg::Command<&CDerivedWindow::OnChange>(100, EN_CHANGE),
    msg::CommandRange<&CDerivedWindow::OnRange>(200, 210),
};
const MessageTable CDerivedWindow::kMessageTable = {&CBaseWindow::kMessageTable, kEntries, std::size(kEntries)};

// Packs a command as WM_COMMAND carries it, number in the low 16 bits and code above: 100 with
// EN_CHANGE (0x0300) gives 0x03000064. A number outside 0 to 65535 would spill into the code.
WParam CommandParam(int id, int code) { return static_cast<WParam>(id) | (static_cast<WParam>(code) << 16); }

struct DispatchCase {
    const char* name;
    std::uint32_t message;
    WParam wParam;
    LResult result;
    std::vector<std::string> log;
};

TEST(MessageTables, EntriesAreSearchedClassByClassBeforeTheDefault)
{
    // Handlers that return void yield 0, which keeps them apart from the default's 99. The last
    // case computes its text with the same subtraction as the log, since WM_COMMAND lies below
    // WM_APP.
    const DispatchCase cases[] = {
        {"a derived entry shadows the base entry", WM_APP, 0, 3, {"derived app"}},
        {"a message the derived table lacks reaches the base", WM_APP + 1, 0, 2, {"base app+1"}},
        {"an unhandled message gets the default processing", WM_APP + 2, 0, 99, {"default 2"}},
        {"Default() inside a handler runs the default processing", WM_APP + 3, 0, 99, {"derived app+3", "default 3"}},
        {"a command matches its notification code", WM_COMMAND, CommandParam(100, EN_CHANGE), 0, {"derived change"}},
        {"the same number with another code goes to the base entry", WM_COMMAND, CommandParam(100, BN_CLICKED), 0, {"base save"}},
        {"a range hands over the control number", WM_COMMAND, CommandParam(205, BN_CLICKED), 0, {"range 205"}},
        {"a number outside every entry is default", WM_COMMAND, CommandParam(211, BN_CLICKED), 99,
         {"default " + std::to_string(WM_COMMAND - WM_APP)}},
    };
    // The window is never created: dispatch through the tables needs only the object. It keeps no
    // state between cases, so one instance serves them all.
    CDerivedWindow window;
    for (const DispatchCase& c : cases) {
        g_log.clear();
        EXPECT_EQ(window.SendMessage(c.message, c.wParam, 0), c.result) << c.name;
        EXPECT_EQ(g_log, c.log) << c.name;
    }
}

// A button that takes its own click, and a static that answers its own colour request.
class CSelfClickButton : public CButton {
public:
    void OnClicked() { ++clicks; }
    int clicks = 0;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
// The entry reacts to the button's own BN_CLICKED, and having it is what stops the command from
// going on to the parent.
const MessageEntry CSelfClickButton::kEntries[] = {msg::ReflectCommand<&CSelfClickButton::OnClicked>(BN_CLICKED)};
const MessageTable CSelfClickButton::kMessageTable = {&CButton::kMessageTable, kEntries, std::size(kEntries)};

class CRedLabel : public CStatic {
public:
    BrushHandle OnCtlColor(CDrawContext& dc, unsigned) { dc.SetTextColor(Rgb(255, 255, 255)); return m_brush.GetSafeHandle(); }
    // A member, so that the handle returned from the colour handler still belongs to a live brush
    // when the painting uses it.
    CBrush m_brush{Rgb(255, 0, 0)};
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CRedLabel::kEntries[] = {msg::ReflectCtlColor<&CRedLabel::OnCtlColor>()};
const MessageTable CRedLabel::kMessageTable = {&CStatic::kMessageTable, kEntries, std::size(kEntries)};

class CCommandLog : public CDialog {
public:
    CCommandLog() : CDialog(104) {}
    void OnCommandRange(int id) { commands.push_back(id); }
    BrushHandle OnCtlColor(CDrawContext&, CWindow* control, unsigned kind)
    {
        // Only the dialog's own background gets the green brush. Requests for controls go to
        // Default(), which lets the control answer; its result is a brush handle carried in an
        // LResult, hence the cast.
        if (kind == CTLCOLOR_DLG)
            return m_green.GetSafeHandle();
        (void)control;
        return reinterpret_cast<BrushHandle>(Default());
    }
    std::vector<int> commands;
    CBrush m_green{Rgb(0, 255, 0)};
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
// The range takes in the numbers of all the controls the tests create, 301, 302 and 310, so a
// command that wrongly got past its button would show up in the log.
const MessageEntry CCommandLog::kEntries[] = {
    msg::CommandRange<&CCommandLog::OnCommandRange>(300, 399),
    msg::CtlColor<&CCommandLog::OnCtlColor>(),
};
const MessageTable CCommandLog::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

// Makes Qt emit the click directly, without mouse events or a visible window. The cast is
// unchecked, so the control must be backed by a QAbstractButton.
void Click(CWindow& button) { static_cast<QAbstractButton*>(NativeWidget(&button))->click(); }

TEST(Reflection, AControlThatTakesItsOwnClickKeepsTheParentFromSeeingTheCommand)
{
    CCommandLog dialog;
    ASSERT_TRUE(dialog.Create());
    // Declared after the dialog, so the controls are destroyed before the window they sit on.
    CSelfClickButton own;
    CButton plain;
    ASSERT_TRUE(own.CreateControl("BUTTON", "own", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {0, 0, 20, 20}, &dialog, 301));
    ASSERT_TRUE(plain.CreateControl("BUTTON", "plain", WS_CHILD | WS_VISIBLE, {30, 0, 50, 20}, &dialog, 302));
    Click(own);
    Click(plain);
    EXPECT_EQ(own.clicks, 1);
    // Both buttons were clicked, but 301 is absent because that button kept its command.
    EXPECT_EQ(dialog.commands, std::vector<int>{302});
}

TEST(Reflection, TheDefaultColourAnswerIsTheControlsOwn)
{
    CCommandLog dialog;
    ASSERT_TRUE(dialog.Create());
    CRedLabel label;
    ASSERT_TRUE(label.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, &dialog, 310));
    dialog.ShowWindow(SW_SHOW);
    auto image = RenderWindow(dialog);
    ASSERT_TRUE(image);
    // The window asks itself for its background (green); the label's request goes through the
    // window's handler, whose default answer is the label's own red brush.
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    // The image includes the window's frame, so client coordinates are shifted by its width.
    // Client point (3, 60) lies outside the label, which spans 10 to 30 both ways; (20, 20) is its
    // centre.
    EXPECT_EQ(image->PixelAt(frame + 3, frame + 60), Rgb(0, 255, 0));
    EXPECT_EQ(image->PixelAt(frame + 20, frame + 20), Rgb(255, 0, 0));
}

}  // namespace
