/*
 * Reads the clock, converts between UTC and local ticks of 100 ns, and packs a DateTime into 64
 * bits and back. Now, UtcNow and the conversions go through WallClock, whose time source and
 * offset can be replaced through two file-wide variables until Reset clears both. Out-of-range
 * results are clamped rather than reported.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace Engine {
namespace {
std::function<int64_t()> gSource;
std::optional<int64_t> gFixedOffset;

// The top two bits carry the kind and the low 62 the ticks; neither bit set means Unspecified.
constexpr uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
// One past the largest tick count: negative UTC ticks of a local instant wrap around it.
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

int64_t ClampTicks(int64_t t) {
    return std::clamp<int64_t>(t, 0, DateTime::MaxTicks);
}
}  // namespace

int64_t WallClock::UtcTicksNow() {
    if (gSource) return gSource();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

int64_t WallClock::LocalOffsetTicks(int64_t utcTicks) {
    if (gFixedOffset) return *gFixedOffset;
    std::time_t secs =
        static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
    std::tm local{};
    if (!localtime_r(&secs, &local)) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

void WallClock::SetSource(std::function<int64_t()> utcTicks) {
    gSource = std::move(utcTicks);
}
void WallClock::SetFixedOffsetSeconds(int64_t seconds) {
    // An offset of 0 still counts as fixed, since the optional tells it from unset.
    gFixedOffset = seconds * DateTime::TicksPerSecond;
}
void WallClock::UseSystemOffset() {
    gFixedOffset.reset();
}
void WallClock::Reset() {
    gSource = nullptr;
    gFixedOffset.reset();
}

DateTime DateTime::UtcNow() {
    return {ClampTicks(WallClock::UtcTicksNow()), DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    int64_t utc = WallClock::UtcTicksNow();
    return {ClampTicks(utc + WallClock::LocalOffsetTicks(utc)), DateTimeKind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    if (kind == DateTimeKind::Unspecified) {
        // Unspecified instants are taken as local, as the platform does.
    }
    // Offset at (approximately) this instant: the local ticks minus the offset found there.
    int64_t off = WallClock::LocalOffsetTicks(ticks);
    return {ClampTicks(ticks - off), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // Unspecified ticks are read as UTC here, while ToUniversalTime reads them as local.
    return {ClampTicks(ticks + WallClock::LocalOffsetTicks(ticks)), DateTimeKind::Local};
}

int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        // The inner lookup treats local ticks as UTC for a first estimate; the outer one finds the
        // offset at that estimate, which matters near an offset change.
        int64_t utc = ticks - WallClock::LocalOffsetTicks(ticks - WallClock::LocalOffsetTicks(ticks));
        // With a fixed offset of +2 h, local 01:00 on the first day is -1 h in UTC, stored as one
        // hour below the ceiling; FromBinary subtracts the ceiling and adds 2 h to get 01:00
        // again.
        if (utc < 0) utc = kTicksCeiling + utc;
        return static_cast<int64_t>(static_cast<uint64_t>(utc) | kKindLocal);
    }
    if (kind == DateTimeKind::Utc) return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kKindUtc);
    return ticks;
}

DateTime DateTime::FromBinary(int64_t packed) {
    uint64_t bits = static_cast<uint64_t>(packed);
    // Tested first, so a value with both kind bits set reads as Local.
    if (bits & kKindLocal) {
        int64_t utc = static_cast<int64_t>(bits & kTicksMask);
        // Values past the ceiling came from a negative UTC tick count; unwrap them.
        if (utc > kTicksCeiling - 0x0000'7FFF'FFFF'FFFFLL) utc -= kTicksCeiling;
        int64_t local = utc + WallClock::LocalOffsetTicks(utc);
        return {ClampTicks(local), DateTimeKind::Local};
    }
    if (bits & kKindUtc) return {ClampTicks(static_cast<int64_t>(bits & kTicksMask)), DateTimeKind::Utc};
    return {ClampTicks(static_cast<int64_t>(bits & kTicksMask)), DateTimeKind::Unspecified};
}

DateTime DateTime::AddSeconds(double seconds) const {
    double t = static_cast<double>(ticks) + seconds * TicksPerSecond;
    // Clamped while still a double, because casting one outside the int64 range is undefined.
    t = std::clamp(t, 0.0, static_cast<double>(MaxTicks));
    return {static_cast<int64_t>(t), kind};
}

double DateTime::SecondsSince(const DateTime& other) const {
    // Subtracting as integers first keeps short gaps exact; kinds are not compared, so both sides
    // must share one.
    return static_cast<double>(ticks - other.ticks) / TicksPerSecond;
}

}  // namespace Engine
