// The analytics stand-in writes one JSON object per line, flushed at the end of the frame.
#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/outside/JsonlAnalytics.h"
#include "platform/outside/OutsideTestSupport.h"

using namespace Engine;

namespace {

// These tests drive JsonlAnalytics through its logging calls and compare the text it leaves on
// disk. The fixture fixes the wall clock at one instant and gives each test a temporary folder, so
// whole lines can be compared exactly. Records are read back after each of the moments that write
// them out: the end of a frame, the sink's destruction and Runtime's Quit. The clock source is
// shared by the whole process, so TearDown resets it before the base fixture is taken down.
class JsonlAnalyticsTest : public OutsideTest::OutsideFixture {
protected:
    void SetUp() override {
        OutsideFixture::SetUp();
        // 2025-03-01 10:00:00 UTC.
        WallClock::SetSource(
            [] { return DateTime::UnixEpochTicks + 1740823200LL * DateTime::TicksPerSecond; });
    }
    void TearDown() override {
        WallClock::Reset();
        OutsideFixture::TearDown();
    }
    OutsideTest::TempDir dir;
};

TEST_F(JsonlAnalyticsTest, WritesEachRecordAsOneLineWithKindsInOrder) {
    std::string path = dir.File("analytics.jsonl");
    JsonlAnalytics sink(path);
    // A quarter second has an exact binary form, so the six steps add up without rounding and
    // gameTime prints as 1.5.
    Frames(6, 0.25f);  // exactly 1.5 s of game time
    // One parameter of each kind: the text "True" stays a quoted string, 3 is written as a long
    // and 0.25 as a double.
    sink.LogEvent("show_rewarded_ads", {{AnalyticsParameter("has_ads", "True"),
                                         AnalyticsParameter("count", 3), AnalyticsParameter("value", 0.25)}});
    sink.LogEvent("login");
    sink.SetUserProperty("sign_up_method", "Google");
    sink.TrackAdRevenue({"aisles_local_ads", 0.5, "USD", "NetA", "inter", "show_full"});
    sink.TrackEvent("tok", {{"ImpdauPassed", "3"}});
    EXPECT_EQ(OutsideTest::TempDir::Read(path), "") << "buffered until the frame ends";
    Frame();
    // The stamp carries the time of the logging calls, which were made before the Frame that
    // writes them out.
    const std::string stamp = ",\"gameTime\":1.5,\"wallTime\":\"2025-03-01T10:00:00.0000000Z\"}";
    // Lines follow the order of the calls, and "login", which has no parameters, still writes an
    // empty array.
    std::string expected =
        "{\"record\":\"event\",\"name\":\"show_rewarded_ads\",\"parameters\":["
        "{\"name\":\"has_ads\",\"kind\":\"string\",\"value\":\"True\"},"
        "{\"name\":\"count\",\"kind\":\"long\",\"value\":3},"
        "{\"name\":\"value\",\"kind\":\"double\",\"value\":0.25}]" +
        stamp + "\n" + "{\"record\":\"event\",\"name\":\"login\",\"parameters\":[]" + stamp + "\n" +
        "{\"record\":\"user_property\",\"name\":\"sign_up_method\",\"value\":\"Google\"" + stamp + "\n" +
        "{\"record\":\"ad_revenue\",\"source\":\"aisles_local_ads\",\"revenue\":0.5,\"currency\":\"USD\","
        "\"network\":\"NetA\",\"adUnit\":\"inter\",\"placement\":\"show_full\"" +
        stamp + "\n" +
        "{\"record\":\"attribution_event\",\"token\":\"tok\",\"callbackParameters\":[{\"name\":"
        "\"ImpdauPassed\","
        "\"value\":\"3\"}]" +
        stamp + "\n";
    EXPECT_EQ(OutsideTest::TempDir::Read(path), expected);
    // Lines still holds the five records after they have been written to the file.
    EXPECT_EQ(sink.Lines().size(), 5u);
}

TEST_F(JsonlAnalyticsTest, AppendsAcrossRunsAndDropsEventsWhileCollectionIsOff) {
    std::string path = dir.Write("analytics.jsonl", "{\"earlier\":true}\n");
    {
        JsonlAnalytics sink(path);
        sink.SetAnalyticsCollectionEnabled(false);
        // An event logged while collection is off is lost for good; turning collection on again
        // does not bring it back.
        sink.LogEvent("dropped");
        sink.SetAnalyticsCollectionEnabled(true);
        // The quotes and the line break must be escaped, or this one record would spread over two
        // lines.
        sink.LogEvent("kept \"quoted\"\n");
    }  // flushed when it goes
    std::string text = OutsideTest::TempDir::Read(path);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    // Calling rfind with position 0 tests for a prefix, so the earlier line must still come first,
    // with the new record right after it.
    EXPECT_EQ(text.rfind("{\"earlier\":true}\n{\"record\":\"event\",\"name\":\"kept \\\"quoted\\\"\\n\"", 0),
              0u)
        << text;
    // One line break ends the earlier line and one ends the new record; an unescaped break in the
    // name would make three.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(JsonlAnalyticsTest, QuitFlushesAndAnUnwritableFileKeepsLinesInMemory) {
    std::string path = dir.File("analytics.jsonl");
    JsonlAnalytics sink(path);
    sink.LogEvent("at_quit");
    // No frame runs between the event and the read, so Quit itself has to write the buffered line.
    Runtime::Get().Quit();
    EXPECT_NE(OutsideTest::TempDir::Read(path).find("at_quit"), std::string::npos);

    JsonlAnalytics nowhere(dir.File("missing-folder/analytics.jsonl"));
    nowhere.LogEvent("e");
    Frame();
    EXPECT_EQ(nowhere.Lines().size(), 1u);
}

TEST_F(JsonlAnalyticsTest, TheDefaultFileIsInTheSaveFolder) {
    // The save folder is a process-wide setting. The checks below are EXPECT, not ASSERT, so a
    // failure still reaches the line that puts the old folder back.
    std::string old = Paths::SaveDir();
    Paths::SetSaveDir(dir.path.string());
    EXPECT_EQ(OutsideServices::AnalyticsFile(), dir.File("analytics.jsonl"));
    OutsideServices::LocalAnalytics().LogEvent("hello");
    Frame();
    EXPECT_NE(OutsideTest::TempDir::Read(dir.File("analytics.jsonl")).find("hello"), std::string::npos);
    Paths::SetSaveDir(old);
}

}  // namespace
