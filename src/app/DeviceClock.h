#pragma once
// Which clock the game reads as the device's date and time (the two-hour mart income wait, the
// analytics' wall time). A window plays on the system's clock. Headless runs are for tests and
// balance, and must leave the same store for the same seed: their clock starts at a fixed instant,
// kStart, in UTC, and moves with real time as the run counts it (1/60 s a frame). Scenarios hold it
// still at kStart and move it only by their clock steps, so waits can be counted to the second.
#include <cstdint>

#include "platform/core/DateTime.h"

namespace Aisles::DeviceClock {

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kStartTicks =
    Engine::DateTime::UnixEpochTicks + 1'767'225'600LL * Engine::DateTime::TicksPerSecond;

// The system's clock and time zone.
void UseSystem();
// kStart plus the real time since the run began; local time is UTC.
void FollowRunTime();
// Stands at kStart plus `seconds` until set again; local time is UTC.
void StandAt(double seconds);

}  // namespace Aisles::DeviceClock
