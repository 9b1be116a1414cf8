/*
 * Counts updates and, once more than a second has passed since the last report, writes the count
 * and its colour to the text.
 */
#include "foundation/FpsLogger.h"

#include "platform/core/Time.h"

void FpsLogger::Update() {
    if (!showFps) {
        if (fpsText) fpsText->SetText("");
        return;
    }
    ++fpsCount;
    float now = Engine::Time::time();
    if (now > nextTime) {
        if (fpsText) {
            fpsText->SetColor(fpsCount < goodFps ? badFpsColor : goodFpsColor);
            fpsText->SetText("FPS: " + std::to_string(fpsCount));
        }
        fpsCount = 0;
        nextTime = now + 1.0f;
    }
}
