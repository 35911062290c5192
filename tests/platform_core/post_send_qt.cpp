// Sent messages run at once; posted ones wait for the event loop, keep their order, and pass the
// receiving top-level window's pre-translation first, which may take them. Mouse input is seen
// there once per event, also when a control passes it on to its window.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "support.h"

namespace {

// Two window classes note the wParam of each test message they get, so a test can send numbered
// messages and compare whole sequences afterwards. The dialog's pre-translation fills
// preTranslated, and the handlers reached through the message tables fill delivered. A number in
// the first list but not in the second was therefore stopped on the way. Posted messages move only
// when ProcessPending runs the Qt event loop, so the checks of their arrival come after that call.
constexpr std::uint32_t UM_TEST = WM_APP + 5;
constexpr std::uint32_t UM_TAKEN = WM_APP + 6;

class CLogWindow : public CDialog {
public:
    CLogWindow() : CDialog(104) {}
    bool PreTranslateMessage(const Message& m) override
    {
        // Messages below WM_APP, such as paints and mouse input, stay out of the list; otherwise
        // the exact comparisons in the tests would fail on them.
        if (m.message >= WM_APP)
            preTranslated.push_back(static_cast<int>(m.wParam));
        if (m.message == WM_LBUTTONDOWN)
            ++pressesSeen;
        return m.message == UM_TAKEN;
    }
    LResult OnTest(WParam w, LParam) { delivered.push_back(static_cast<int>(w)); return 7; }
    // The sign marks this handler: a UM_TAKEN with 4 that got through after all would appear in
    // delivered as -4.
    LResult OnTaken(WParam w, LParam) { delivered.push_back(-static_cast<int>(w)); return 0; }
    std::vector<int> preTranslated, delivered;
    int pressesSeen = 0;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CLogWindow::kEntries[] = {
    msg::Raw<&CLogWindow::OnTest>(UM_TEST),
    msg::Raw<&CLogWindow::OnTaken>(UM_TAKEN),
};
const MessageTable CLogWindow::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

class CChildLog : public CStatic {
public:
    LResult OnTest(WParam w, LParam) { delivered.push_back(static_cast<int>(w)); return 0; }
    std::vector<int> delivered;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CChildLog::kEntries[] = {msg::Raw<&CChildLog::OnTest>(UM_TEST)};
const MessageTable CChildLog::kMessageTable = {&CStatic::kMessageTable, kEntries, std::size(kEntries)};

TEST(PostAndSend, SentMessagesRunAtOncePostedOnesInOrderAfterPreTranslation)
{
    CLogWindow window;
    ASSERT_TRUE(window.Create());
    CChildLog child;
    ASSERT_TRUE(child.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, &window, 400));

    EXPECT_EQ(window.SendMessage(UM_TEST, 1), 7);
    EXPECT_TRUE(window.preTranslated.empty()) << "sent messages do not pass pre-translation";

    // The posts alternate between dialog and child, so 2, 3, 4, 5 in preTranslated proves one
    // common order for both windows, not just an order within each.
    EXPECT_TRUE(window.PostMessage(UM_TEST, 2));
    EXPECT_TRUE(child.PostMessage(UM_TEST, 3));
    EXPECT_TRUE(window.PostMessage(UM_TAKEN, 4));
    EXPECT_TRUE(window.PostMessage(UM_TEST, 5));
    EXPECT_EQ(window.delivered, std::vector<int>{1}) << "posted messages wait for the loop";
    ProcessPending();

    EXPECT_EQ(window.preTranslated, (std::vector<int>{2, 3, 4, 5})) << "the top-level window sees its children's too";
    EXPECT_EQ(window.delivered, (std::vector<int>{1, 2, 5})) << "a message taken by pre-translation is not dispatched";
    EXPECT_EQ(child.delivered, std::vector<int>{3});
}

TEST(PostAndSend, AMessagePostedToAWindowThatIsGoneIsDropped)
{
    CLogWindow window;
    ASSERT_TRUE(window.Create());
    CChildLog child;
    ASSERT_TRUE(child.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, &window, 400));
    // This message is already queued when the child's window goes. The C++ object outlives its
    // window, so its list can still be read after the loop has run.
    child.PostMessage(UM_TEST, 1);
    child.DestroyWindow();
    EXPECT_FALSE(child.PostMessage(UM_TEST, 2)) << "no window, nothing to post to";
    ProcessPending();
    EXPECT_TRUE(child.delivered.empty());
    EXPECT_TRUE(window.preTranslated.empty());
}

TEST(PostAndSend, APressOnAControlThatPassesItOnIsPreTranslatedOnce)
{
    CLogWindow window;
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_SHOW);
    // The white rectangle of the template does not take the mouse: its window gets the press.
    CWindow* area = window.GetDlgItem(1037);
    ASSERT_TRUE(area);
    Rect r;
    area->GetWindowRect(r);
    SendMouse(NativeWidget(area), QEvent::MouseButtonPress, {5, 5}, {r.left + 5, r.top + 5});
    SendMouse(NativeWidget(area), QEvent::MouseButtonRelease, {5, 5}, {r.left + 5, r.top + 5}, Qt::LeftButton, Qt::NoButton);
    // Only WM_LBUTTONDOWN is counted, so the release adds nothing. A count of 2 would mean the
    // press was pre-translated for the control and again for its window.
    EXPECT_EQ(window.pressesSeen, 1);
}

}  // namespace
