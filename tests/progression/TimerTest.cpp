/*
 * Checks the clock text on its own, then the Timer that counts down in a text component and calls
 * back at the end. The tests start a countdown, run the engine for a stretch of time, and read the
 * text and the number of callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "progression/TimeExtension.h"
#include "progression/Timer.h"
#include "support/EngineFixture.h"

using namespace Engine;

// For 7199 the minute form is 119 * 60 + 59, and the hour form splits the same 119 minutes into 1
// hour and 59.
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

namespace {

class TimerTest : public TestSupport::EngineTest {
protected:
    Timer* MakeTimer(TimerType type) {
        GameObject* go = GameObject::Create("Timer");
        // The timer is never handed this text; it has to find it on its own object.
        go->AddComponent<UI::Text>();
        auto* timer = go->AddComponent<Timer>();
        timer->type = type;
        return timer;
    }
    static std::string Text(Timer* t) {
        return std::string(t->gameObject()->GetComponent<UI::Text>()->text());
    }
};

// Real time: the game paused and the timer's own object hidden do not hold it up.
TEST_F(TimerTest, CountsDownOnceASecondThenFinishes) {
    Time::SetTimeScale(0);
    Timer* timer = MakeTimer(TimerType::minute);
    int finished = 0;
    timer->CountDown(3, [&] { ++finished; });
    timer->gameObject()->SetActive(false);
    EXPECT_EQ(Text(timer), "00:03") << "written at once";
    // Halfway through each second.
    const char* expected[] = {"00:03", "00:02", "00:01", "00:01"};
    RunFor(0.5f);
    // At 3.5 s the countdown is over, yet the text still reads 00:01: the end runs the callback
    // and writes no zero.
    for (int second = 0; second < 4; ++second) {
        EXPECT_EQ(Text(timer), expected[second]) << second + 0.5f << " s";
        EXPECT_EQ(finished, second == 3 ? 1 : 0) << second + 0.5f << " s";
        RunFor(1.0f);
    }
    // The time scale is global, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(TimerTest, ANewCountdownReplacesTheRunningOne) {
    Timer* timer = MakeTimer(TimerType::second);
    int first = 0, second = 0;
    timer->CountDown(2, [&] { ++first; });
    RunFor(1.5f);
    EXPECT_EQ(Text(timer), "1");
    timer->CountDown(5, [&] { ++second; });
    EXPECT_EQ(Text(timer), "5");
    // Longer than the new 5 s and far past the 0.5 s the first countdown had left, so a surviving
    // first one would have fired by now.
    RunFor(6.0f);
    EXPECT_EQ(first, 0) << "the replaced countdown never completes";
    EXPECT_EQ(second, 1);

    timer->CountDown(0, [&] { ++second; });
    EXPECT_EQ(second, 2) << "nothing to count: done at once";
    EXPECT_EQ(Text(timer), "1") << "and no text written";
}

}  // namespace
