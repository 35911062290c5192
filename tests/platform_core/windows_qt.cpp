// Modal runs nest and keep timers and posted messages flowing; modeless windows stay with their
// owner without a taskbar entry and are not disabled with it; a close request is the window's
// to answer; a window may be destroyed from inside its own handlers.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QWindow>

#include <iterator>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/std_dialogs.h"
#include "platform/x11_window.h"
#include "support.h"

namespace {

constexpr std::uint32_t UM_PING = WM_APP + 9;

class COuter : public CDialog {
public:
    COuter() : CDialog(104) {}
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(1, 20);
        return true;
    }
    void OnTimer(std::uintptr_t id)
    {
        if (id != 1)
            return;
        ++ticks;
        if (inner.InModalRun() && ++ticksDuringInner == 3)
            inner.EndDialog(42);  // three ticks reached this handler while the inner run went on
        if (ticks == 2) {
            KillTimer(1);
            SetTimer(1, 20);  // timers go on while the inner run below blocks this handler
            PostMessage(UM_PING);
            innerResult = inner.DoModal();
            EndDialog(3);
        }
    }
    LResult OnPing(WParam, LParam)
    {
        pingDuringInner = inner.InModalRun();
        return 0;
    }
    class CInner : public CDialog {
    public:
        CInner() : CDialog(104) {}
        bool OnInitDialog() override
        {
            CDialog::OnInitDialog();
            SetTimer(7, 10000);  // ends the run should the outer timer never reach it
            return true;
        }
        void OnTimer(std::uintptr_t) { EndDialog(-7); }
        static const MessageEntry kEntries[];
        static const MessageTable kMessageTable;
        const MessageTable* GetMessageTable() const override { return &kMessageTable; }
    } inner;
    int ticks = 0, ticksDuringInner = 0, innerResult = 0;
    bool pingDuringInner = false;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry COuter::kEntries[] = {
    msg::Timer<&COuter::OnTimer>(),
    msg::Raw<&COuter::OnPing>(UM_PING),
};
const MessageTable COuter::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};
const MessageEntry COuter::CInner::kEntries[] = {msg::Timer<&COuter::CInner::OnTimer>()};
const MessageTable COuter::CInner::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

// Two timers on the wall clock and one plain timer: each tick carries its own id, and a wall-clock
// timer that is killed ticks no more while the other goes on.
class CWallClockTicks : public CDialog {
public:
    CWallClockTicks() : CDialog(104) {}
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWallClockTimer(1, 100);
        SetWallClockTimer(2, 50);
        SetTimer(3, 20000);  // ends the run should the ticks never come
        return true;
    }
    void OnTimer(std::uintptr_t id)
    {
        if (id == 3) {
            EndDialog(-1);
            return;
        }
        ++ticks[id];
        if (id == 1 && ticks[1] == 3) {
            KillTimer(1);
            secondAtKill = ticks[2];
        }
        if (id == 2 && secondAtKill >= 0 && ticks[2] == secondAtKill + 6)
            EndDialog(1);
    }
    int ticks[3] = {};
    int secondAtKill = -1;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CWallClockTicks::kEntries[] = {msg::Timer<&CWallClockTicks::OnTimer>()};
const MessageTable CWallClockTicks::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

TEST(WallClockTimers, TickWithTheirOwnIdsAndAKilledOneTicksNoMore)
{
    CWallClockTicks dialog;
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.ticks[1], 3) << "no tick after the kill";
    EXPECT_GE(dialog.ticks[2], 6);
    // The ticker holds nothing of the destroyed window: a second run ticks on its own.
    CWallClockTicks again;
    EXPECT_EQ(again.DoModal(), 1);
    EXPECT_EQ(again.ticks[1], 3);
}

TEST(ModalRuns, NestAndKeepTimersAndPostedMessagesFlowing)
{
    COuter outer;
    EXPECT_EQ(outer.DoModal(), 3);
    EXPECT_EQ(outer.innerResult, 42);
    EXPECT_GE(outer.ticksDuringInner, 3);
    EXPECT_TRUE(outer.pingDuringInner);
}

TEST(ModalRuns, ATestAnswerEndsTheRunWithItsResult)
{
    CDialog about(100);
    modal_test::AnswerNext([](modal_test::Request& request) {
        EXPECT_EQ(request.kind, modal_test::Kind::Dialog);
        EXPECT_TRUE(request.dialog->IsWindowVisible());
        return IDOK;
    });
    EXPECT_EQ(about.DoModal(), IDOK);
}

TEST(OwnedWindows, StayWithTheirOwnerWithoutTaskbarEntryAndAreNotDisabledWithIt)
{
    CDialog owner(102);
    ASSERT_TRUE(owner.Create());
    CDialog owned(103, &owner);
    ASSERT_TRUE(owned.Create());
    EXPECT_FALSE(owned.IsWindowVisible()) << "the template says hidden";
    EXPECT_EQ(owned.GetParent(), &owner);
    EXPECT_EQ(NativeWidget(&owned)->windowHandle()->transientParent(), NativeWidget(&owner)->windowHandle());
    EXPECT_TRUE(X11SkipsTaskbar(NativeWidget(&owned)));
    EXPECT_FALSE(X11SkipsTaskbar(NativeWidget(&owner))) << "the main window's template asks for an entry";

    owner.EnableWindow(false);
    EXPECT_TRUE(owned.IsWindowEnabled());
    EXPECT_TRUE(NativeWidget(&owned)->isEnabled());

    // A tool window loses its entry; every write of the style word counts.
    const int writes = owner.GetWindowLongWrites();
    owner.SetWindowLong(GWL_EXSTYLE, (owner.GetWindowLong(GWL_EXSTYLE) & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    EXPECT_TRUE(X11SkipsTaskbar(NativeWidget(&owner)));
    EXPECT_EQ(owner.GetWindowLongWrites(), writes + 1);

    owner.DestroyWindow();
    EXPECT_FALSE(owned.IsWindow()) << "owned windows go with their owner";
}

// Only the program sizes a window without a caption: its size hints hold its size as both limits,
// from before it is first shown and after every resize of the program's, both ways. A window
// with a caption is the window manager's to frame and keeps open limits.
TEST(TopLevelWindows, WithoutACaptionTheirSizeHintsFixTheSizeTheProgramGives)
{
    CDialog main(102);
    ASSERT_TRUE(main.Create());
    QWidget* widget = NativeWidget(&main);
    Rect r;
    main.GetWindowRect(r);
    EXPECT_EQ(widget->minimumSize(), QSize(r.Width(), r.Height()));
    EXPECT_EQ(widget->maximumSize(), QSize(r.Width(), r.Height()));
    for (const QSize size : {QSize(400, 500), QSize(120, 90), QSize(120, 91)}) {
        main.MoveWindow(10, 20, size.width(), size.height());
        main.GetWindowRect(r);
        EXPECT_EQ(QSize(r.Width(), r.Height()), size);
        EXPECT_EQ(widget->minimumSize(), size);
        EXPECT_EQ(widget->maximumSize(), size);
    }

    CDialog about(100);
    ASSERT_TRUE(about.Create());
    EXPECT_EQ(NativeWidget(&about)->minimumSize(), QSize(0, 0));
    EXPECT_EQ(NativeWidget(&about)->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST(OwnedWindows, ACloseRequestIsTheWindowsToAnswer)
{
    CDialog input(103);
    ASSERT_TRUE(input.Create());
    input.ShowWindow(SW_SHOW);
    QCloseEvent close;
    QCoreApplication::sendEvent(NativeWidget(&input), &close);
    // A dialog answers it as Esc: cancel, which hides a modeless window.
    EXPECT_TRUE(input.IsWindow());
    EXPECT_FALSE(input.IsWindowVisible());
}

// A button whose click destroys itself, then its whole window.
class CSelfDestroying : public CDialog {
public:
    CSelfDestroying() : CDialog(104) {}
    void OnFirst() { m_first.DestroyWindow(); }
    void OnSecond() { DestroyWindow(); }
    CButton m_first, m_second;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CSelfDestroying::kEntries[] = {
    msg::Command<&CSelfDestroying::OnFirst>(801),
    msg::Command<&CSelfDestroying::OnSecond>(802),
};
const MessageTable CSelfDestroying::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

TEST(Destruction, AWindowMayBeDestroyedFromItsOwnHandlers)
{
    CSelfDestroying window;
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(window.m_first.CreateControl("BUTTON", "1", WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, &window, 801));
    ASSERT_TRUE(window.m_second.CreateControl("BUTTON", "2", WS_CHILD | WS_VISIBLE, {30, 0, 50, 20}, &window, 802));
    static_cast<QAbstractButton*>(NativeWidget(&window.m_first))->click();
    EXPECT_FALSE(window.m_first.IsWindow());
    EXPECT_TRUE(window.IsWindow());
    static_cast<QAbstractButton*>(NativeWidget(&window.m_second))->click();
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(window.m_second.IsWindow());
    ProcessPending();  // the widgets go once their events are over
}

}  // namespace
