// The remote-configuration stand-in: the server file, delays, failures and typed reads.
#include <gtest/gtest.h>

#include "platform/outside/LocalRemoteConfig.h"
#include "platform/outside/OutsideTestSupport.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

// {"values":{"k0":0,"k1":1,...}}
std::string ManyKeys(size_t count) {
    std::string body = "{\"values\":{";
    // The comma goes before every entry but the first, so a count of 2 gives
    // {"values":{"k0":0,"k1":1}}.
    for (size_t i = 0; i < count; ++i)
        body += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return body + "}}";
}

class LocalRemoteConfigTest : public OutsideTest::OutsideFixture {
protected:
    // Each call overwrites the same remote.json, so a test's latest body is the one on disk. A
    // fetch takes 1 s; the other steps have no delay and answer on a following frame.
    LocalRemoteConfigSettings Settings(const std::string& body) {
        LocalRemoteConfigSettings s;
        s.file = dir.Write("remote.json", body);
        s.fetchDelay = 1.0;
        s.stepDelay = 0;
        return s;
    }
    // Fetches and activates; returns the fetch status.
    RemoteFetchStatus FetchAndActivate(LocalRemoteConfig& rc) {
        bool fetched = false, activated = false;
        rc.FetchAsync(0, [&] { fetched = true; });
        // The loop is bounded, so a callback that never comes fails the test instead of hanging
        // it.
        for (int i = 0; i < 200 && !fetched; ++i) Frame();
        EXPECT_TRUE(fetched);
        rc.ActivateAsync([&](bool) { activated = true; });
        // Activation has no delay here, but it still needs a frame to answer.
        Frames(2);
        EXPECT_TRUE(activated);
        return rc.LastFetchStatus();
    }
    OutsideTest::TempDir dir;
};

TEST_F(LocalRemoteConfigTest, ServerValuesBecomeTextAndDefaultsFillTheRest) {
    // 4294967297 is one more than 2 to the power of 32, so it would be damaged by passing through
    // a 32-bit integer.
    LocalRemoteConfig rc(Settings(R"({"values":{"s":"a\r\nb","n":4294967297,"f":2.5,"b":true,
                                    "o":{"x":[1,2]},"gone":null}})"));
    // Key "d" is given twice, and the first default wins.
    rc.SetDefaultsAsync({{"s", "default"}, {"d", "only default"}, {"d", "second"}}, [] {});
    Frame();
    EXPECT_EQ(rc.GetValue("s").StringValue(), "default") << "defaults until activated";
    EXPECT_EQ(FetchAndActivate(rc), RemoteFetchStatus::Success);
    EXPECT_EQ(rc.GetValue("s").StringValue(), "a\r\nb") << "the service hands text over as it is";
    EXPECT_EQ(rc.GetValue("n").LongValue(), 4294967297LL);
    EXPECT_EQ(rc.GetValue("f").DoubleValue(), 2.5);
    EXPECT_TRUE(rc.GetValue("b").BooleanValue());
    // An object is kept as compact JSON text, for the game to parse itself.
    EXPECT_EQ(rc.GetValue("o").StringValue(), "{\"x\":[1,2]}");
    EXPECT_EQ(rc.GetValue("d").StringValue(), "only default");
    // A null in the file counts as no value, just like a key that is in neither the file nor the
    // defaults.
    EXPECT_FALSE(rc.GetValue("gone").StringValue().has_value());
    EXPECT_FALSE(rc.GetValue("none").StringValue().has_value());
}

TEST_F(LocalRemoteConfigTest, TypedReadsOfText) {
    // The key is filled in because the log check below looks for it by name.
    auto v = [](const char* text) {
        RemoteConfigValue r;
        r.key = "k";
        r.text = text;
        return r;
    };
    // Letter case and surrounding blanks do not matter.
    for (const char* t : {"true", "TRUE", "1", "yes", "On", "t", " y "})
        EXPECT_TRUE(v(t).BooleanValue()) << t;
    for (const char* t : {"false", "0", "", "nope", "2"}) EXPECT_FALSE(v(t).BooleanValue()) << t;
    EXPECT_EQ(v("-9223372036854775808").LongValue(), INT64_MIN);
    // The fraction is cut off; rounding would give 13.
    EXPECT_EQ(v("12.9").LongValue(), 12);
    EXPECT_EQ(v("1e3").LongValue(), 1000);
    TestSupport::LogCapture log;
    EXPECT_EQ(v("twelve").LongValue(), 0);
    // 1e400 is beyond the range of a double and reads as 0, not as infinity.
    EXPECT_EQ(v("1e400").DoubleValue(), 0);
    EXPECT_TRUE(log.Contains("'k'"));
    // A value without any text reads as false.
    EXPECT_FALSE(RemoteConfigValue{}.BooleanValue());
}

TEST_F(LocalRemoteConfigTest, FetchTakesItsDelayAndCanFail) {
    struct Case {
        const char* what;
        std::string body;
        bool failFetch;
        RemoteFetchStatus expected;
    };
    const Case cases[] = {
        {"a good file", R"({"values":{"k":"v"}})", false, RemoteFetchStatus::Success},
        {"set to fail", R"({"values":{"k":"v"}})", true, RemoteFetchStatus::Failure},
        {"the file says fail", R"({"failFetch":true,"values":{"k":"v"}})", false, RemoteFetchStatus::Failure},
        {"not JSON", "{\"values\":", false, RemoteFetchStatus::Failure},
        {"values not an object", R"({"values":[1]})", false, RemoteFetchStatus::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalRemoteConfigSettings s = Settings(c.body);
        s.failFetch = c.failFetch;
        // This takes the simulation switches from the server file itself. It is what makes the
        // third case fail, and it must leave failFetch alone when the file does not mention it, as
        // in the second case.
        LocalRemoteConfig::ReadSimulation(s.file, s);
        LocalRemoteConfig rc(s);
        rc.SetDefaultsAsync({{"k", "default"}}, [] {});
        bool done = false;
        rc.FetchAsync(0, [&] { done = true; });
        // Just short of the 1 s delay the status must still be Pending, even for a file that will
        // fail.
        RunFor(0.95f);
        EXPECT_FALSE(done);
        EXPECT_EQ(rc.LastFetchStatus(), RemoteFetchStatus::Pending);
        RunFor(0.1f);
        EXPECT_TRUE(done);
        EXPECT_EQ(rc.LastFetchStatus(), c.expected);
        // Activating after a failed fetch brings in nothing, so the default remains readable.
        rc.ActivateAsync([](bool) {});
        Frame();
        EXPECT_EQ(rc.GetValue("k").StringValue(), c.expected == RemoteFetchStatus::Success ? "v" : "default");
    }
}

// A bad server file fails the fetch with one warning naming the file and the place, and never
// quotes the file's text; nothing in it sizes the work beyond its own length.
TEST_F(LocalRemoteConfigTest, BadServerFilesAreRefusedNamingThePlace) {
    struct Case {
        const char* what;
        std::string body;
        const char* place;
    };
    // The columns point at the place where reading stops. In the first case the number fills
    // columns 21 to 25, and its last digit is named. In the nested case column 83 is the 63rd
    // bracket, which with the two objects around it makes 65 levels. In the broken literal column
    // 24 is the brace found where the "e" of "true" belongs.
    const Case cases[] = {
        {"a number out of range", "{\"values\":{\"secret\":1e999}}", "JSON (27 bytes): line 1, column 25"},
        {"nested 300,000 deep",
         "{\"values\":{\"secret\":" + std::string(300000, '[') + std::string(300000, ']') + "}}",
         "JSON (600022 bytes): line 1, column 83"},
        {"a broken literal", "{\"values\":{\"secret\":tru}}", "JSON (25 bytes): line 1, column 24"},
        // 100,000 keys once stalled start-up for 16 s: what is read is bounded, in bytes and in keys.
        {"a hundred thousand keys", ManyKeys(100000), "is larger than 1048576 bytes; not read"},
        {"two thousand keys", ManyKeys(2000), "after key \"k999\": an object has more than 1000 members"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::LogCapture log;
        std::map<std::string, std::string> values{{"old", "kept out"}};
        // ReadServerFile reads at once, with no fetch, delay or frame involved.
        EXPECT_FALSE(LocalRemoteConfig::ReadServerFile(Settings(c.body).file, values));
        EXPECT_TRUE(log.Contains("Remote config file '" + dir.path.string() + "/remote.json'")) << log.Text();
        EXPECT_TRUE(log.Contains(c.place)) << log.Text();
        // "secret" is a key in three of the files, so its absence shows that the message gives the
        // place without the text around it.
        EXPECT_FALSE(log.Contains("secret")) << log.Text();
        EXPECT_FALSE(log.Contains("tru")) << log.Text();
    }
}

TEST_F(LocalRemoteConfigTest, AServerFileOfAsManyKeysAsAllowedReadsWhole) {
    std::map<std::string, std::string> values;
    ASSERT_TRUE(
        LocalRemoteConfig::ReadServerFile(Settings(ManyKeys(LocalRemoteConfig::kMaxKeys)).file, values));
    EXPECT_EQ(values.size(), LocalRemoteConfig::kMaxKeys);
    // Keys count from k0, so k999 is the thousandth and last one allowed; its number arrives as
    // text.
    EXPECT_EQ(values["k999"], "999");
}

TEST_F(LocalRemoteConfigTest, AServerFileBeyondAMegabyteIsNotRead) {
    TestSupport::LogCapture log;
    std::map<std::string, std::string> values;
    // The value alone is 1048576 bytes, the full limit, and the JSON around it adds 19 more. With
    // a single key, only the size can be the reason for refusal.
    EXPECT_FALSE(LocalRemoteConfig::ReadServerFile(
        Settings("{\"values\":{\"k\":\"" + std::string(1 << 20, 'x') + "\"}}").file, values));
    EXPECT_TRUE(log.Contains("is larger than 1048576 bytes")) << log.Text();
}

TEST_F(LocalRemoteConfigTest, DependencyCheckAnswersOnALaterFrame) {
    for (bool fail : {false, true}) {
        LocalRemoteConfigSettings s = Settings("{}");
        s.failDependencies = fail;
        LocalRemoteConfig rc(s);
        std::optional<RemoteDependencyStatus> status;
        rc.CheckAndFixDependenciesAsync([&](RemoteDependencyStatus st) { status = st; });
        // Even with no delay set, the callback may not run inside the call.
        EXPECT_FALSE(status.has_value());
        Frame();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status,
                  fail ? RemoteDependencyStatus::UnavailableOther : RemoteDependencyStatus::Available);
    }
}

TEST_F(LocalRemoteConfigTest, ShippedServerFileReads) {
    std::map<std::string, std::string> values;
    ASSERT_TRUE(LocalRemoteConfig::ReadServerFile(Paths::DataFile("settings/remote-config.json"), values));
    ASSERT_TRUE(values.count("test_android"));
    // A prefix test: the nested object must have been turned into compact text with this member
    // first.
    EXPECT_EQ(values["test_android"].rfind("{\"IsUseMediator\":true", 0), 0u);
}

}  // namespace
