/*
 * Turns a tween's normalised time into eased progress. Evaluate settles the ends itself and sends
 * only times strictly between 0 and 1 to Curve, which picks the formula; the bounce and elastic
 * shapes come from helpers shared by their in, out and in-out forms. An in-out curve joins two
 * half-size curves that meet at 0.5 when t is 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace Engine {

namespace {

constexpr float HalfPi = Mathf::PI * 0.5f;
// One elastic oscillation lasts 0.3 of the tween (0.45 for the in-out form, spread over both halves).
constexpr float ElasticPeriod = 0.3f;
constexpr float ElasticInOutPeriod = 0.45f;

// Four parabolas of the same steepness, with t shifted to the lowest point of each later one.
// Since n is d squared, they meet at 1: the first gives 7.5625 / (2.75 * 2.75) = 1 at t = 1/2.75,
// and the second then dips to 0.75 at t = 1.5/2.75. Changing one constant alone opens a jump
// between arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine whose swing doubles with each tenth of the tween. The quarter-period shift puts the sine
// at -1 when t is 1, so the negated product ends on 1.
float InElastic(float t, float period) {
    float s = period / 4.0f;
    float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * Mathf::PI) / period);
}

// The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0 and then swings
// around 1 with shrinking amplitude.
float OutElastic(float t, float period) {
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / period) + 1.0f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 at the midpoint to 0 at the end, so this half starts at 0.5 * -1 + 1
            // = 0.5, just where 4 * t * t * t arrives.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t, ElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, ElasticPeriod);
        case Ease::InOutElastic:
            if (t < 0.5f) return 0.5f * InElastic(2.0f * t, ElasticInOutPeriod);
            return 0.5f * OutElastic(2.0f * t - 1.0f, ElasticInOutPeriod) + 0.5f;
        case Ease::InBack: {
            constexpr float s = BackOvershoot;
            // Negative while t is below s / (s + 1), about 0.63: that is the pull backwards, about
            // -0.1 at its lowest.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            constexpr float s = BackOvershoot;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Halving the curve's height would halve its pull too, so the overshoot is raised to
            // about 2.59, which keeps the dip near 0.1.
            constexpr float s = BackOvershoot * 1.525f;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only when ease holds a value outside the enum, which then plays as linear.
    return t;
}

}  // namespace

// The first test is written as !(t > 0) so that NaN also gives 0 instead of reaching Curve.
float Evaluate(Ease ease, float t) {
    // The ends are pinned so a finished tween lands exactly on its value whatever the curve's
    // rounding (the exponential curves never quite reach 0 or 1 on their own).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
    // The order must match the Ease enum. With a name left out this would still compile, shifting
    // the later names and leaving the last entry empty.
    static constexpr std::string_view names[EaseCount] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce"};
    int i = static_cast<int>(ease);
    return i >= 0 && i < EaseCount ? names[i] : std::string_view("Unknown");
}

}  // namespace Engine
