#pragma once
// Shared fixture for the tween tests: a manager with its own seeded generator and a value box
// that hands out getter/setter channels.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/tween/TweenManager.h"

namespace TweenTesting {

using namespace Engine;

template <class T>
struct Box {
    T value{};
    int writes = 0;
    TweenGetter<T> Get() {
        return [this] { return value; };
    }
    TweenSetter<T> Set() {
        return [this](T v) {
            value = v;
            ++writes;
        };
    }
};

class TweenFixture : public ::testing::Test {
protected:
    RandomGenerator rng{7};
    TweenManager tweens{rng};

    // Frames of `dt` game seconds with real time running alongside.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) tweens.Update(dt, dt);
    }
};

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace TweenTesting
