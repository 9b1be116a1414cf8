#pragma once
// The run's one seeded generator. Float ranges include both ends; integer ranges exclude the
// upper end. A fixed algorithm (PCG32) rather than std distributions, so a seed gives the same
// draws on every platform and compiler.
#include <cstdint>

#include "platform/core/Math.h"

namespace Engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [0, 1], both ends reachable.
    float Value01();
    // Uniform float in [min, max] (either order).
    float Range(float min, float max);
    // Uniform int in [min, max); returns min when max <= min.
    int Range(int min, int max);
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();

private:
    uint64_t state = 0;
    uint64_t inc = 0;
};

// The run-wide generator; seeded by the app from --seed.
class Random {
public:
    static void InitState(uint64_t seed) { Generator().Seed(seed); }
    static float value() { return Generator().Value01(); }
    static float Range(float min, float max) { return Generator().Range(min, max); }
    static int Range(int min, int max) { return Generator().Range(min, max); }
    static Vector3 insideUnitSphere() { return Generator().InsideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Generator().InsideUnitCircle(); }
    static RandomGenerator& Generator();
};

}  // namespace Engine
