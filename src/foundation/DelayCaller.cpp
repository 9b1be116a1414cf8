/*
 * Restarts the interval from the moment of each true answer, so a late poll yields one true and no
 * backlog.
 */
#include "foundation/DelayCaller.h"

#include "platform/core/Time.h"

DelayCaller::DelayCaller(float delay) : timeDelay(delay), lastTimeCall(Engine::Time::timeAsDouble()) {}

bool DelayCaller::Call() {
    double now = Engine::Time::timeAsDouble();
    if (now > lastTimeCall + static_cast<double>(timeDelay)) {
        lastTimeCall = now;
        return true;
    }
    return false;
}
