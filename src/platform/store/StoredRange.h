#pragma once
// Stored numbers brought back into the range the game can use. A value outside it comes from a
// damaged or hand-edited store; it is written back clamped with one warning naming the key, so the
// game never runs on it and the warning is not repeated on the next start. An absent key stays
// absent: reading it gives the caller's default, which is in range.
#include <cstdint>
#include <string_view>

namespace Engine::StoredRange {

// True when the stored integer had to be clamped into [min, max].
bool ClampInt(std::string_view key, int32_t min, int32_t max);
// The same for a float; NaN is replaced by `fallback`.
bool ClampFloat(std::string_view key, float min, float max, float fallback);

}  // namespace Engine::StoredRange
