/*
 * Advances the engine's clocks: BeginFrame once a frame, and BeginFixedStep and EndFixedStep
 * around each fixed step, during which deltaTime() reports the fixed step.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace Engine {

void Time::Reset() {
    gameTime = unscaledTotal = realTime = fixedTotal = 0;
    delta = unscaledDelta = 0;
    scale = 1;
    frames = 0;
    targetFps = -1;
    inFixedStep = false;
}

void Time::BeginFrame(float unscaledDeltaSeconds, double realTimeNow) {
    ++frames;
    // A 1 s hitch counts as 1/3 s, and a negative length as 0.
    unscaledDelta = std::min(std::max(unscaledDeltaSeconds, 0.0f), maxDelta);
    delta = unscaledDelta * scale;
    unscaledTotal += unscaledDelta;
    gameTime += delta;
    realTime = realTimeNow;
}

void Time::BeginFixedStep() {
    inFixedStep = true;
    fixedTotal += fixedDelta;
}

void Time::EndFixedStep() {
    inFixedStep = false;
}

}  // namespace Engine
