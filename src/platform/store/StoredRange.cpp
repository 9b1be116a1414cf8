/*
 * Pulls a stored number that lies out of range back to the nearest bound and reports whether it
 * did. Both functions check the key, read, clamp, and write back only when the value changed.
 */
#include "platform/store/StoredRange.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Engine::StoredRange {

bool ClampInt(std::string_view key, int32_t min, int32_t max) {
    if (!PlayerPrefs::HasKey(key)) return false;
    const int32_t value = PlayerPrefs::GetInt(key, min);
    const int32_t clamped = std::clamp(value, min, max);
    if (clamped == value) return false;
    Log::Warn("Stored value {} = {} is outside {} to {}; using {}", key, value, min, max, clamped);
    PlayerPrefs::SetInt(key, clamped);
    return true;
}

bool ClampFloat(std::string_view key, float min, float max, float fallback) {
    if (!PlayerPrefs::HasKey(key)) return false;
    const float value = PlayerPrefs::GetFloat(key, fallback);
    // NaN is tested first because std::clamp would return it unchanged: its comparisons with the
    // bounds are false.
    const float clamped = std::isnan(value) ? fallback : std::clamp(value, min, max);
    if (clamped == value) return false;
    Log::Warn("Stored value {} = {} is outside {} to {}; using {}", key, value, min, max, clamped);
    PlayerPrefs::SetFloat(key, clamped);
    return true;
}

}  // namespace Engine::StoredRange
