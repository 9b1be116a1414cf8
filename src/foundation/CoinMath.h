#pragma once
// Coin arithmetic on 32-bit signed integers that saturates at the type's limits instead of
// overflowing: a purse at the top stays at the top.
#include <cmath>
#include <cstdint>
#include <limits>

namespace CoinMath {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

constexpr int32_t Clamp64(int64_t v) {
    return v > kMax ? kMax : (v < kMin ? kMin : static_cast<int32_t>(v));
}
constexpr int32_t Add(int32_t a, int32_t b) {
    return Clamp64(static_cast<int64_t>(a) + b);
}
constexpr int32_t Sub(int32_t a, int32_t b) {
    return Clamp64(static_cast<int64_t>(a) - b);
}
constexpr int32_t Mul(int32_t a, int32_t b) {
    return Clamp64(static_cast<int64_t>(a) * b);
}
// Truncates toward zero and saturates; NaN gives 0.
inline int32_t FromDouble(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(kMax)) return kMax;
    if (v <= static_cast<double>(kMin)) return kMin;
    return static_cast<int32_t>(v);
}

}  // namespace CoinMath
