/*
 * Checks the two functions behind a timer shared by several periods: NextTickMoment says when to
 * wake, TickDueBetween says whether a period ticked since it was last looked at. A simulation runs
 * both together over ten seconds with a made-up clock, for different start phases and delays, and
 * the tables then test each function alone. Moments are whole multiples of the period plus
 * kTickLagMs, in milliseconds since the epoch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "os/tick_schedule.h"

namespace {

constexpr std::int64_t kSecond = 1000;
// A whole second is a multiple of both 200 and 500, so an offset added to it is directly the phase
// within either period.
constexpr std::int64_t k2027 = 1798761600LL * kSecond;  // 2027-01-01 00:00:00 UTC

// Runs one shared timer over the two periods from a start moment, as the gadget does: armed for
// the earliest next moment of both, each period's tick delivered when its moment has come.
struct TickRun {
    std::map<std::int64_t, std::set<unsigned>> ticks;  // moment -> periods that ticked at it
};

// The clock jumps from wake-up to wake-up, with wakeLateMs added to each. The last wake-up may
// fall at or after untilMs, since the limit is checked before the jump.
TickRun Simulate(std::int64_t startMs, std::int64_t untilMs, std::int64_t wakeLateMs = 0)
{
    const unsigned periods[] = {500, 200};
    std::int64_t last[] = {startMs, startMs};
    TickRun run;
    std::int64_t now = startMs;
    while (now < untilMs) {
        now = std::min(NextTickMoment(periods[0], now), NextTickMoment(periods[1], now)) + wakeLateMs;
        for (int i = 0; i < 2; ++i) {
            if (TickDueBetween(periods[i], last[i], now))
                run.ticks[now].insert(periods[i]);
            // Moved on even when no tick was due, so the next check covers only the time since
            // this wake-up.
            last[i] = now;
        }
    }
    return run;
}

TEST(TickSchedule, HalfAndFifthSecondTicksMeetAtSixMomentsASecondAndTheHalfSecondOnesFollowTheSecond)
{
    // Whatever the phase the timers start at, and also when every wake-up comes late.
    for (std::int64_t phase : {0, 1, 2, 3, 137, 499, 500, 501, 999}) {
        // Multiples of 200 and 500 lie at least 100 ms apart, as 400, 500 and 600 do, so a delay
        // of up to 99 ms does not skip one.
        for (std::int64_t late : {0, 40, 99}) {
            SCOPED_TRACE(testing::Message() << "start at +" << phase << " ms, wake-ups " << late << " ms late");
            const std::int64_t start = k2027 + phase;
            const TickRun run = Simulate(start, start + 10 * kSecond, late);
            std::map<std::int64_t, int> momentsPerSecond;
            int halfTicks = 0, fifthTicks = 0;
            for (const auto& [moment, periods] : run.ticks) {
                ++momentsPerSecond[moment / kSecond];
                // Taking off the lag and the delay leaves the multiple itself. In each second
                // these are 0, 200, 400, 500, 600 and 800, which gives the limit of six below.
                const std::int64_t into = moment % kSecond - kTickLagMs - late;
                if (periods.count(500)) {
                    ++halfTicks;
                    EXPECT_TRUE(into == 0 || into == 500) << moment % kSecond;
                }
                if (periods.count(200)) {
                    ++fifthTicks;
                    EXPECT_EQ(into % 200, 0) << moment % kSecond;
                }
                EXPECT_FALSE(periods.empty()) << "a wake-up with no tick at " << moment % kSecond;
            }
            for (const auto& [second, count] : momentsPerSecond)
                EXPECT_LE(count, 6) << "wake-ups in second " << second - k2027 / kSecond;
            // Ten seconds hold 20 half-second and 50 fifth-second ticks; the start phase can move
            // one across either edge of the run.
            EXPECT_NEAR(halfTicks, 20, 1);
            EXPECT_NEAR(fifthTicks, 50, 1);
        }
    }
}

TEST(TickSchedule, TheNextMomentIsTheFirstWholeMultiplePlusTheLagAfterNow)
{
    struct Case {
        const char* name;
        unsigned period;
        std::int64_t now, next;
    };
    // The row before the epoch needs rounding downwards: division that cuts towards zero makes
    // -700 / 500 into -1, and the step after it would lead to 0 and miss the moment at -500.
    const Case cases[] = {
        {"just after a whole second", 500, k2027 + 1, k2027 + kTickLagMs},
        {"on a tick moment: the one after", 500, k2027 + kTickLagMs, k2027 + 500 + kTickLagMs},
        {"just before the half second", 500, k2027 + 499, k2027 + 500 + kTickLagMs},
        {"a fifth-second tick", 200, k2027 + 203, k2027 + 400 + kTickLagMs},
        {"just before the lag runs out", 200, k2027 + 1001, k2027 + 1000 + kTickLagMs},
        {"before the epoch", 500, -700, -500 + kTickLagMs},
        {"at the epoch", 1000, 0, kTickLagMs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextTickMoment(c.period, c.now), c.next) << c.name;
}

TEST(TickSchedule, ATickIsDueOnceItsMomentHasComeAndWhenTheClockWentBack)
{
    struct Case {
        const char* name;
        std::int64_t last, now;
        bool due;
    };
    const std::int64_t m = k2027 + 500 + kTickLagMs;  // a tick moment of 500 ms
    // The span leaves out last and includes now, so a moment is delivered once even if looked at
    // twice. A now before last counts as due, or ticks would stop until the clock caught up.
    const Case cases[] = {
        {"at its moment", m - 1, m, true},
        {"late", m - 300, m + 200, true},
        {"a fraction early", m - 300, m - 1, false},
        {"looked at again at the same moment", m, m, false},
        {"between two moments", m + 1, m + 499, false},
        {"several moments missed", m - 300, m + 5000, true},
        {"the clock set back", m + 60000, m, true},
        {"the clock set back a millisecond", m, m - 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickDueBetween(500, c.last, c.now), c.due) << c.name;
}

}  // namespace
