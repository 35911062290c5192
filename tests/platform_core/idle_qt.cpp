// Idle turns of a modal run: one WM_KICKIDLE each time the queue runs dry after real work (timer
// ticks, posted messages), never a stream of them fed by the repaints an idle turn causes.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "support.h"

namespace {

constexpr std::uint32_t UM_BURST = WM_APP + 1;

// Two clock-like timers that update labels, an idle handler that invalidates a control on every
// turn (as the command-state updates do). The run ends after a number of ticks, however late the
// machine runs them, or, after a burst of posted messages, by a timer of its own.
class CIdleCounter : public CDialog {
public:
    CIdleCounter() : CDialog(104) {}
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_clock.CreateControl("STATIC", "0", WS_CHILD | WS_VISIBLE, {0, 0, 60, 14}, this, 500);
        m_cpu.CreateControl("STATIC", "0", WS_CHILD | WS_VISIBLE, {0, 20, 60, 34}, this, 501);
        SetTimer(1, 500);
        SetTimer(2, 200);
        return true;
    }
    void OnTimer(std::uintptr_t id)
    {
        if (id == 3) {
            idleAtEnd = idleTurns;
            EndDialog(IDOK);
            return;
        }
        ++ticks;
        CStatic& label = id == 1 ? m_clock : m_cpu;
        label.SetWindowText(std::to_string(ticks));
        label.Invalidate(true);
        if (!burstOnFirstTick && ticks == endAfterTicks) {
            idleAtEnd = idleTurns;
            EndDialog(IDOK);
            return;
        }
        if (id == 1 && burstOnFirstTick && !burstPosted) {
            burstPosted = true;
            for (int i = 0; i < 50; ++i)
                PostMessage(UM_BURST, i);
        }
    }
    LResult OnKickIdle(WParam, LParam)
    {
        ++idleTurns;
        m_clock.Invalidate(true);  // repaints are no work: they must not bring another turn
        return 0;
    }
    LResult OnBurst(WParam w, LParam)
    {
        if (w == 49) {
            // Nothing but the end timer comes after the burst, so however late the machine runs
            // the ticks, the turns counted up to the end belong to the burst alone.
            idleAtBurstEnd = idleTurns;
            KillTimer(1);
            KillTimer(2);
            SetTimer(3, 300);
        }
        return 0;
    }
    int endAfterTicks = 8;
    bool burstOnFirstTick = false;
    bool burstPosted = false;
    int ticks = 0;
    int idleTurns = 0;
    int idleAtBurstEnd = -1;
    int idleAtEnd = -1;
    CStatic m_clock, m_cpu;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CIdleCounter::kEntries[] = {
    msg::Timer<&CIdleCounter::OnTimer>(),
    msg::Raw<&CIdleCounter::OnKickIdle>(WM_KICKIDLE),
    msg::Raw<&CIdleCounter::OnBurst>(UM_BURST),
};
const MessageTable CIdleCounter::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

TEST(IdleTurns, ComeAboutOncePerTimerTickAndNeverFromRepaints)
{
    CIdleCounter dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The run starts with a turn and every tick brings one; two ticks that come due together
    // (the machine ran late) may share it. The turn after the last tick is not counted. Turns
    // fed by repaints would be thousands.
    ASSERT_EQ(dialog.ticks, dialog.endAfterTicks);
    EXPECT_GE(dialog.idleAtEnd, dialog.ticks / 2);
    EXPECT_LE(dialog.idleAtEnd, dialog.ticks + 2) << "a little room for the window's own start-up work";
}

TEST(IdleTurns, ABurstOfPostedMessagesGivesOneTurnAfterIt)
{
    CIdleCounter dialog;
    dialog.burstOnFirstTick = true;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_GE(dialog.idleAtBurstEnd, 0);
    EXPECT_EQ(dialog.idleAtEnd - dialog.idleAtBurstEnd, 1) << "one turn once the burst is through";
}

}  // namespace
