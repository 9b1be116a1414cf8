#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace Engine;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < EaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 3.0f), 1.0f) << EaseName(e);
        // Nothing just inside the ends jumps away from them (a wrong offset in a formula shows here).
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f) << EaseName(e);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        // One case per bounce.
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutBounce, 0.95f, 0.984375f + 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f)},
    };
    for (auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " " << c.t;
}

// Each Out curve is its In curve turned half way round, and each InOut curve passes the middle at
// one half; together these pin the sign and offset of every formula.
TEST(Ease, FamiliesAreConsistent) {
    struct Family {
        Ease in, out, inOut;
    } families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (auto& f : families) {
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 2e-5f)
                << EaseName(f.out) << " " << t;
            // The InOut curve is the In curve squeezed into the first half (elastic and back use a
            // wider period and overshoot for the in-out form).
            if (t < 0.5f && f.in != Ease::InElastic && f.in != Ease::InBack) {
                EXPECT_NEAR(Evaluate(f.inOut, t), 0.5f * Evaluate(f.in, 2.0f * t), 2e-5f)
                    << EaseName(f.inOut) << " " << t;
            }
        }
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f) << EaseName(f.inOut);
    }
}

TEST(Ease, BackAndElasticOvershoot) {
    float minIn = 1, maxOut = 0, maxElastic = 0;
    for (float t = 0.01f; t < 1.0f; t += 0.01f) {
        minIn = std::min(minIn, Evaluate(Ease::InBack, t));
        maxOut = std::max(maxOut, Evaluate(Ease::OutBack, t));
        maxElastic = std::max(maxElastic, Evaluate(Ease::OutElastic, t));
    }
    // The usual 1.70158 overshoot dips about 10% below the start.
    EXPECT_NEAR(minIn, -0.1f, 0.005f);
    EXPECT_NEAR(maxOut, 1.1f, 0.005f);
    EXPECT_GT(maxElastic, 1.3f);
}
