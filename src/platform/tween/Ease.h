#pragma once
// Easing curves for tweens. Evaluate maps normalised time t in [0, 1] to eased progress; every
// curve gives exactly 0 at t = 0 and exactly 1 at t = 1 (values in between may overshoot for the
// back and elastic curves). Tweens ease out-quad unless told otherwise.
#include <cstdint>
#include <string_view>

namespace Engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;
inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// How far the back curves pull past their ends.
inline constexpr float BackOvershoot = 1.70158f;

// t is clamped to [0, 1].
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace Engine
