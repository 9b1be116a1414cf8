#pragma once
// Calendar instants as 100-nanosecond ticks since 0001-01-01 00:00, with a kind (unspecified,
// UTC or local), and the wall clock they are read from. The clock's source and the local offset
// can be replaced, so tests need not wait two real hours for a two-hour timer.
#include <cstdint>
#include <functional>

namespace Engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999
    // Ticks of 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime MinValue() { return {0, DateTimeKind::Unspecified}; }
    static DateTime Now();     // local
    static DateTime UtcNow();  // UTC

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The packed 64-bit form: a local instant stores its UTC ticks with the top bit set;
    // UTC instants carry kind bits 01; unspecified ones are the plain tick count.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t packed);

    DateTime AddSeconds(double seconds) const;
    // this - other, in seconds.
    double SecondsSince(const DateTime& other) const;
    bool operator==(const DateTime& o) const { return ticks == o.ticks && kind == o.kind; }
};

class WallClock {
public:
    // UTC ticks now; the default reads the system clock.
    static int64_t UtcTicksNow();
    // The local offset from UTC in ticks, for a UTC instant; the default asks the system.
    static int64_t LocalOffsetTicks(int64_t utcTicks);

    static void SetSource(std::function<int64_t()> utcTicks);
    static void SetFixedOffsetSeconds(int64_t seconds);
    static void UseSystemOffset();
    static void Reset();
};

}  // namespace Engine
