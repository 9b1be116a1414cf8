/*
 * Checks the angle and axis conventions of the quaternion code by comparing rotations within small
 * tolerances.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace Engine;

TEST(Math, EulerRoundTripsThroughQuaternion) {
    struct Case {
        Vector3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 90, 0}}, {{0, 0, 45}}, {{10, 200, 30}}, {{350, 13, 1}}};
    for (auto& c : cases) {
        Vector3 back = Quaternion::Euler(c.euler).eulerAngles();
        // Compares the turns and not the angle triples, since different triples can describe the
        // same rotation; 350 about x, for instance, equals -10.
        Quaternion a = Quaternion::Euler(c.euler), b = Quaternion::Euler(back);
        EXPECT_LT(Quaternion::Angle(a, b), 0.05f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

// Fixes the sign convention: +90 about y takes forward (z) to right (x), and LookRotation has to
// agree with it.
TEST(Math, YawTurnsForwardTowardsRight) {
    Vector3 v = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
    Quaternion look = Quaternion::LookRotation(Vector3::right());
    EXPECT_LT(Quaternion::Angle(look, Quaternion::Euler(0, 90, 0)), 0.01f);
}
