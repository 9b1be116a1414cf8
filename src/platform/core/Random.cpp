/*
 * Draws reproducible numbers from a 64-bit state: Seed sets state and increment, NextU32 steps the
 * state, and the other draws build on it, so call order decides each result.
 */
#include "platform/core/Random.h"

namespace Engine {

void RandomGenerator::Seed(uint64_t seed) {
    state = 0;
    // The increment has to be odd for the state to run through its full period.
    inc = (seed << 1u) | 1u;
    NextU32();
    state += 0x853c49e6748fea9bULL + seed;
    NextU32();
}

uint32_t RandomGenerator::NextU32() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomGenerator::Value01() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * Value01();
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift; the bias for spans this small is negligible for a game.
    uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    // A draw of 0x80000000 with span 10 gives r = 5.
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, so x, y and z get the same draws on every compiler.
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

RandomGenerator& Random::Generator() {
    static RandomGenerator generator(0);
    return generator;
}

}  // namespace Engine
