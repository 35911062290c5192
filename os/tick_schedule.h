#pragma once
// When the ticks of a timer that keeps to the wall clock fall: those of a period lie on the whole
// multiples of it since the epoch, a moment after each, so that ticks of several periods that
// divide a second meet (500 ms and 200 ms: six moments a second) and a clock read at a tick that
// lies on a whole second already shows that second. Plain arithmetic on milliseconds of the wall
// clock; it starts no timer.

#include <cstdint>

// How long after the whole multiple of its period a tick falls, in milliseconds: the clock a tick
// reads has moved on to the new second even when the timer that woke it and the wall clock differ
// by a fraction of a millisecond.
constexpr std::int64_t kTickLagMs = 2;

// The first tick moment of the period that lies after nowMs.
std::int64_t NextTickMoment(unsigned periodMs, std::int64_t nowMs);

// True when a tick moment of the period lies after lastMs and no later than nowMs, or when the
// clock went back (nowMs before lastMs): what the tick shows may then be out of date.
bool TickDueBetween(unsigned periodMs, std::int64_t lastMs, std::int64_t nowMs);
