/*
 * Checks whole seconds written as clock text. The minute form never carries into hours, so 3600
 * reads 60:00 beside 01:00:00, the leading field grows past two digits when needed, and a negative
 * count reads as zero.
 */
#include <gtest/gtest.h>

#include "progression/TimeExtension.h"

TEST(TimeExtensionTest, SecondsAsClockText) {
    struct Case {
        int seconds;
        const char* minutes;
        const char* hours;
    } cases[] = {
        {0, "00:00", "00:00:00"},      {59, "00:59", "00:00:59"},     {75, "01:15", "00:01:15"},
        {240, "04:00", "00:04:00"},    {599, "09:59", "00:09:59"},    {600, "10:00", "00:10:00"},
        {3600, "60:00", "01:00:00"},   {7199, "119:59", "01:59:59"},  {7200, "120:00", "02:00:00"},
        {35999, "599:59", "09:59:59"}, {36000, "600:00", "10:00:00"}, {360000, "6000:00", "100:00:00"},
        {-1, "00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeExtension::GetMinuteFormat(c.seconds), c.minutes) << c.seconds;
        EXPECT_EQ(TimeExtension::GetHourFormat(c.seconds), c.hours) << c.seconds;
    }
}
