// The timers that keep to the wall clock: one precise single-shot timer of the toolkit, armed for
// the earliest tick moment of all of them, delivers WM_TIMER to every one whose moment has come.
// Their ticks only bring what a window shows up to date with the time, so they are no work that
// calls for an idle turn: an idle window pays for its ticks and nothing more.

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "os/tick_schedule.h"
#include "platform/window_internal_qt.h"

namespace {

struct WallClockTimer {
    CWindow::Impl* impl;
    std::uintptr_t id;
    unsigned periodMs;
    std::int64_t lastMs;  // the wall clock when its ticks were last looked at
};

std::int64_t WallClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class WallClockTicker : public QObject {
public:
    WallClockTicker()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Fire(); });
    }

    void Start(CWindow::Impl* impl, std::uintptr_t id, unsigned periodMs)
    {
        Stop(impl, id);
        m_timers.push_back({impl, id, periodMs, WallClockMs()});
        Arm(WallClockMs());
    }

    void Stop(CWindow::Impl* impl, std::uintptr_t id)
    {
        std::erase_if(m_timers, [&](const WallClockTimer& t) { return t.impl == impl && t.id == id; });
        if (m_timers.empty())
            m_timer.stop();
    }

private:
    // The delay is counted from the wall clock's whole millisecond at or before now, so the
    // toolkit's timer, which never fires early, fires at the moment or just after it.
    void Arm(std::int64_t nowMs)
    {
        if (m_timers.empty()) {
            m_timer.stop();
            return;
        }
        std::int64_t next = NextTickMoment(m_timers.front().periodMs, nowMs);
        for (const WallClockTimer& t : m_timers)
            next = std::min(next, NextTickMoment(t.periodMs, nowMs));
        m_timer.start(std::chrono::milliseconds(next - nowMs));
    }

    void Fire()
    {
        const std::int64_t now = WallClockMs();
        std::vector<std::pair<CWindow::Impl*, std::uintptr_t>> due;
        for (WallClockTimer& t : m_timers) {
            if (TickDueBetween(t.periodMs, t.lastMs, now))
                due.emplace_back(t.impl, t.id);
            t.lastMs = now;
        }
        // Armed before the ticks run: a tick that opens a modal run must not stop the others.
        Arm(now);
        for (const auto& [impl, id] : due) {
            // A tick before may have stopped this timer or destroyed its window.
            const bool running = std::any_of(m_timers.begin(), m_timers.end(), [&](const WallClockTimer& t) {
                return t.impl == impl && t.id == id;
            });
            if (!running)
                continue;
            ImplRef keep(impl);
            SendToImpl(impl, WM_TIMER, id, 0);
        }
    }

    QTimer m_timer;
    std::vector<WallClockTimer> m_timers;
};

WallClockTicker& Ticker()
{
    static WallClockTicker* ticker = new WallClockTicker;
    return *ticker;
}

}  // namespace

void StartWallClockTimer(CWindow::Impl* impl, std::uintptr_t id, unsigned periodMs)
{
    Ticker().Start(impl, id, periodMs);
}

void StopWallClockTimer(CWindow::Impl* impl, std::uintptr_t id)
{
    Ticker().Stop(impl, id);
}
