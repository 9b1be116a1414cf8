// Round-trip date text, as the ad manager stores its return-to-app time.
#include <gtest/gtest.h>

#include "platform/core/DateTimeText.h"

using namespace Engine;

namespace {

class DateTimeTextTest : public ::testing::Test {
protected:
    // A fixed offset of two hours makes the expected local times independent of the machine's time
    // zone. TearDown has to undo it, as the clock is shared by the whole process.
    void SetUp() override { WallClock::SetFixedOffsetSeconds(2 * 3600); }
    void TearDown() override { WallClock::Reset(); }
};

// The kind picks the suffix: Utc writes Z, Local writes its offset, Unspecified writes nothing.
// The fraction has seven digits because a tick is a ten-millionth of a second, so 1234567 extra
// ticks read .1234567.
TEST_F(DateTimeTextTest, FormatsEachKind) {
    // 2025-03-01 10:00:00.1234567 UTC.
    int64_t utc = DateTime::UnixEpochTicks + 1740823200LL * DateTime::TicksPerSecond + 1234567;
    EXPECT_EQ(DateTimeText::FormatRoundTrip({utc, DateTimeKind::Utc}), "2025-03-01T10:00:00.1234567Z");
    EXPECT_EQ(DateTimeText::FormatRoundTrip(DateTime{utc, DateTimeKind::Utc}.ToLocalTime()),
              "2025-03-01T12:00:00.1234567+02:00");
    EXPECT_EQ(DateTimeText::FormatRoundTrip({utc, DateTimeKind::Unspecified}), "2025-03-01T10:00:00.1234567");
    EXPECT_EQ(DateTimeText::FormatRoundTrip(DateTime::MinValue()), "0001-01-01T00:00:00.0000000");
    // The last tick that fits must still format within year 9999, without rounding up.
    EXPECT_EQ(DateTimeText::FormatRoundTrip({DateTime::MaxTicks, DateTimeKind::Unspecified}),
              "9999-12-31T23:59:59.9999999");
    // 2000 is a leap year although it is a century, because it divides by 400.
    EXPECT_EQ(DateTimeText::FormatRoundTrip(
                  {DateTime::UnixEpochTicks + 951782400LL * DateTime::TicksPerSecond, DateTimeKind::Utc}),
              "2000-02-29T00:00:00.0000000Z");
}

// Text with a zone is converted to local time, while text without one keeps its clock reading and
// becomes Unspecified.
TEST_F(DateTimeTextTest, ParsesWhatItWritesAndZonesBecomeLocal) {
    DateTime now = DateTime::Now();
    DateTime back;
    ASSERT_TRUE(DateTimeText::TryParseRoundTrip(DateTimeText::FormatRoundTrip(now), back));
    EXPECT_EQ(back, now);

    ASSERT_TRUE(DateTimeText::TryParseRoundTrip("2025-03-01T10:00:00Z", back));
    EXPECT_EQ(back.kind, DateTimeKind::Local);
    EXPECT_EQ(DateTimeText::FormatRoundTrip(back), "2025-03-01T12:00:00.0000000+02:00");
    // 10:00 at -05:30 is 15:30 UTC and so 17:30 at +02:00. The single fraction digit means half a
    // second, not five ticks.
    ASSERT_TRUE(DateTimeText::TryParseRoundTrip("2025-03-01T10:00:00.5-05:30", back));
    EXPECT_EQ(DateTimeText::FormatRoundTrip(back), "2025-03-01T17:30:00.5000000+02:00");
    ASSERT_TRUE(DateTimeText::TryParseRoundTrip("2024-02-29T23:59:59", back));
    EXPECT_EQ(back.kind, DateTimeKind::Unspecified);
}

// Most entries break one rule: a day missing from that year, month 13, a space for the T, hour 24,
// an empty or too long fraction, an offset too large, trailing text, year 0. The date with +01:00
// is well formed, but in UTC it would fall before the first representable tick.
TEST_F(DateTimeTextTest, RefusesAnythingElse) {
    for (const char* text :
         {"", "O", "2025-02-29T00:00:00", "2025-13-01T00:00:00", "2025-01-01 00:00:00", "2025-01-01T24:00:00",
          "2025-01-01T00:00:00.", "2025-01-01T00:00:00.12345678", "2025-01-01T00:00:00+15:00",
          "2025-01-01T00:00:00Zx", "0000-01-01T00:00:00", "0001-01-01T00:00:00+01:00", "{\"value\":5}"}) {
        // The marker value 42 shows that a failed parse leaves the caller's variable alone.
        DateTime out{42, DateTimeKind::Utc};
        EXPECT_FALSE(DateTimeText::TryParseRoundTrip(text, out)) << text;
        EXPECT_EQ(out.ticks, 42) << text;
    }
}

}  // namespace
