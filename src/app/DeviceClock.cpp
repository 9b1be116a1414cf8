/*
 * Picks the source Engine::WallClock reads: the system, the run's own elapsed time, or one fixed
 * instant; the latest call wins.
 */
#include "app/DeviceClock.h"

#include <cmath>

#include "platform/core/Time.h"

namespace Aisles::DeviceClock {

namespace {
int64_t Ticks(double seconds) {
    return static_cast<int64_t>(
        std::llround(seconds * static_cast<double>(Engine::DateTime::TicksPerSecond)));
}
}  // namespace

void UseSystem() {
    Engine::WallClock::Reset();
}

void FollowRunTime() {
    Engine::WallClock::SetSource(
        [] { return kStartTicks + Ticks(Engine::Time::realtimeSinceStartupAsDouble()); });
    Engine::WallClock::SetFixedOffsetSeconds(0);
}

void StandAt(double seconds) {
    // Worked out once and captured by value, so later reads return the same instant.
    const int64_t at = kStartTicks + Ticks(seconds);
    Engine::WallClock::SetSource([at] { return at; });
    Engine::WallClock::SetFixedOffsetSeconds(0);
}

}  // namespace Aisles::DeviceClock
