/*
 * Checks that booleans and dates survive being stored as the plain integers and strings of
 * PlayerPrefs. The shared fixture gives each test an empty in-memory store and a clock whose UTC
 * time and offset are fixed by hand, so the tests can write through one layer and look at the raw
 * value through the other. A date is stored as a small JSON record with one packed number, and
 * reading it back yields local time under the offset then in force.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "StateTestSupport.h"
#include "platform/core/DateTime.h"
#include "platform/store/PlayerPrefs.h"
#include "state/SaveStoreExtension.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

using SaveStoreExtensionTest = TestSupport::StateTest;

TEST_F(SaveStoreExtensionTest, BoolsAreTrueExactlyWhenTheStoredIntegerIsOne) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // 2 and -1 read as false even with a default of true: the default serves only an absent key,
    // and a stored value other than 1 is false.
    const Case cases[] = {
        {1, false, true},  {0, true, false},           {2, true, false},
        {-1, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        // Empties the store in place, so the FLAG of the previous case is gone while PlayerPrefs
        // keeps pointing at the same object.
        store = PrefsStore();
        if (c.stored) PlayerPrefs::SetInt("FLAG", *c.stored);
        EXPECT_EQ(SaveStoreExtension::GetBool("FLAG", c.defaultValue), c.expected)
            << (c.stored ? *c.stored : 99) << " default " << c.defaultValue;
        EXPECT_EQ(PlayerPrefs::HasKey("FLAG"), c.stored.has_value()) << "reading wrote nothing";
    }
    SaveStoreExtension::SetBool("FLAG", true);
    EXPECT_EQ(PlayerPrefs::GetInt("FLAG", 9), 1);
    SaveStoreExtension::SetBool("FLAG", false);
    EXPECT_EQ(PlayerPrefs::GetInt("FLAG", 9), 0);
}

TEST_F(SaveStoreExtensionTest, LocalDateRoundTripsToTheTickUnderAFixedOffset) {
    // Covers zero, both signs, a half-hour offset (-5:30) and far ends in both directions (+14 h,
    // -12 h).
    for (int64_t offsetSeconds : {0LL, 2 * 3600LL, -(5 * 3600LL + 1800), 14 * 3600LL, -12 * 3600LL}) {
        WallClock::SetFixedOffsetSeconds(offsetSeconds);
        DateTime now = DateTime::Now();
        SaveStoreExtension::SetDateTime("WHEN", now);
        std::string text = PlayerPrefs::GetString("WHEN");
        // The packed form of a local date has the top bit set: a negative N.
        EXPECT_TRUE(std::regex_match(text, std::regex(R"(^\{"value":-[0-9]+\}$)"))) << text;
        DateTime back = SaveStoreExtension::GetDateTime("WHEN", DateTime::MinValue());
        EXPECT_EQ(back.ticks, now.ticks) << "offset " << offsetSeconds;
        EXPECT_EQ(back.kind, DateTimeKind::Local);
    }
}

TEST_F(SaveStoreExtensionTest, DateReadUnderAnotherOffsetIsTheSameInstant) {
    WallClock::SetFixedOffsetSeconds(2 * 3600);
    DateTime stored = DateTime::Now();
    SaveStoreExtension::SetDateTime("WHEN", stored);
    WallClock::SetFixedOffsetSeconds(-4 * 3600);
    DateTime back = SaveStoreExtension::GetDateTime("WHEN", DateTime::MinValue());
    // The clock stands at 09:30 UTC, so 11:30 is stored under +2 h and reads as 05:30 under -4 h:
    // six hours less on the dial, the same moment in UTC.
    EXPECT_EQ(back.ticks, stored.ticks - 6 * 3600 * DateTime::TicksPerSecond);
    EXPECT_EQ(back.ToUniversalTime().ticks, utcTicks);
}

TEST_F(SaveStoreExtensionTest, AbsentEmptyOrUnreadableDatesGiveTheDefault) {
    // An odd tick count with an unspecified kind, so the fallback cannot be confused with MinValue
    // or with a date that was really read.
    const DateTime fallback{12345, DateTimeKind::Unspecified};
    EXPECT_EQ(SaveStoreExtension::GetDateTime("NONE", fallback), fallback);
    EXPECT_FALSE(PlayerPrefs::HasKey("NONE"));
    PlayerPrefs::SetString("EMPTY", "");
    EXPECT_EQ(SaveStoreExtension::GetDateTime("EMPTY", fallback), fallback);
    TestSupport::LogCapture log;
    // Not JSON, a string for the number, an array for the record, and a fraction where a whole
    // number is needed.
    for (const char* bad : {"not json", "{\"value\":\"x\"}", "[1]", "{\"value\":1.5}"}) {
        PlayerPrefs::SetString("BAD", bad);
        EXPECT_EQ(SaveStoreExtension::GetDateTime("BAD", fallback), fallback) << bad;
    }
    EXPECT_TRUE(log.Contains("BAD"));
    // A record without its field reads as the field's default: the packed value 0.
    PlayerPrefs::SetString("NO_VALUE", "{\"other\":1}");
    EXPECT_EQ(SaveStoreExtension::GetDateTime("NO_VALUE", fallback), DateTime::MinValue());
}

}  // namespace
