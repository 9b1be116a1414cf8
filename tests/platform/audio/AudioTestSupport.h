/*
 * Builds clips whose samples are known in advance and finds the loudest sample of a rendered
 * buffer, so audio tests can work out their expected output.
 */
#pragma once
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace AudioTest {
inline constexpr int kRate = Engine::AudioSettings::kSampleRate;

inline Engine::AudioClipPtr Constant(int frames, float value) {
    return Engine::AudioClip::Create("constant", std::vector<float>(frames, value));
}
// Full-scale square wave, the loudest a clip can be.
inline Engine::AudioClipPtr Square(int frames, int halfPeriod) {
    std::vector<float> s(frames);
    // With halfPeriod 20, frames 0 to 19 are +1 and 20 to 39 are -1. halfPeriod must not be 0,
    // since it divides.
    for (int i = 0; i < frames; ++i) s[i] = (i / halfPeriod) % 2 ? -1.0f : 1.0f;
    return Engine::AudioClip::Create("square", std::move(s));
}
inline float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}
}  // namespace AudioTest
