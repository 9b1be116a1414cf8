/*
 * Checks three small helpers: a polled interval timer, a text filter and a frame counter. The
 * timer and counter run on frames of chosen length, so their readings can be worked out by hand;
 * the filter needs no engine. The counter writes into a probe that stands in for the on-screen
 * text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/DelayCaller.h"
#include "foundation/FpsLogger.h"
#include "foundation/MyAPIExtention.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using DelayCallerTest = TestSupport::EngineTest;

// With polls 0.02 s apart, 0.04 is short of 0.05 and 0.06 is past it. The next interval counts
// from that answer, so 0.11 is met at 0.12 and 0.16 would be too early.
TEST_F(DelayCallerTest, AnswersOnTheFirstPollPastEachInterval) {
    DelayCaller delay(0.05f);
    std::vector<bool> answers;
    for (int i = 0; i < 9; ++i) {
        Frame(0.02f);
        answers.push_back(delay.Call());
    }
    // True at 0.06, 0.12 and 0.18 s: never on two polls 0.04 s apart.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
}

TEST_F(DelayCallerTest, StandsStillWhileGameTimeIsStopped) {
    DelayCaller delay(0.05f);
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) {
        Frame(0.02f);
        EXPECT_FALSE(delay.Call());
    }
    Time::SetTimeScale(1);
    Frames(3, 0.02f);
    EXPECT_TRUE(delay.Call());
}

// Carriage returns are removed, not turned into line feeds, so "a\rb" joins to "ab". A missing
// input gives an empty string.
TEST(MyAPIExtentionTest, CheckCorrectDropsCarriageReturns) {
    struct Case {
        std::optional<std::string> input;
        std::string expected;
    };
    const Case cases[] = {
        {"{\"a\":1,\r\n\"b\":2}\r\n", "{\"a\":1,\n\"b\":2}\n"},
        {"a\rb", "ab"},
        {"\r\r", ""},
        {"plain\nlines", "plain\nlines"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MyAPIExtention::CheckCorrect(c.input), c.expected);
}

struct TextProbe : IFpsText {
    // Starts as a value the logger would not write, so an empty text proves that it was cleared.
    std::string text = "unset";
    Color color;
    void SetText(const std::string& t) override { text = t; }
    void SetColor(Color c) override { color = c; }
};

class FpsLoggerTest : public TestSupport::EngineTest {
protected:
    FpsLogger* Make(bool show) {
        // Created inactive so that showFps and fpsText are set before the logger first runs.
        auto* go = GameObject::Create("Fps", nullptr, false);
        auto* logger = go->AddComponent<FpsLogger>();
        logger->showFps = show;
        logger->fpsText = &probe;
        go->SetActive(true);
        return logger;
    }
    TextProbe probe;
};

TEST_F(FpsLoggerTest, ShowsTheFramesOfEachSecondColouredByTheTarget) {
    struct Case {
        int framesInSecond;
        Color expected;
    };
    for (Case c : {Case{54, Color::red()}, Case{55, Color::green()}, Case{60, Color::green()}}) {
        Runtime::Get().Reset();
        Make(true);
        Frame();
        EXPECT_EQ(probe.text, "FPS: 1") << "the first frame gives the first reading";
        // n frames that end just past the next reading time, the frame before just short of it.
        float dt =
            (1.0f + 0.5f / static_cast<float>(c.framesInSecond)) / static_cast<float>(c.framesInSecond);
        // For 60 frames dt is about 0.016806 s: 59 frames reach 0.9915 s, short of the next
        // reading, and the 60th reaches 1.0083 s.
        Frames(c.framesInSecond - 1, dt);
        EXPECT_EQ(probe.text, "FPS: 1");
        Frame(dt);
        EXPECT_EQ(probe.text, "FPS: " + std::to_string(c.framesInSecond));
        EXPECT_EQ(probe.color, c.expected) << c.framesInSecond;
    }
}

TEST_F(FpsLoggerTest, HiddenCounterClearsTheText) {
    Make(false);
    Frame();
    EXPECT_EQ(probe.text, "");
}

}  // namespace
