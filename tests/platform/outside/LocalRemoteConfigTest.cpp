// The remote-configuration stand-in: the server file, delays, failures and typed reads.
#include <gtest/gtest.h>

#include "platform/outside/LocalRemoteConfig.h"
#include "platform/outside/OutsideTestSupport.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

class LocalRemoteConfigTest : public OutsideTest::OutsideFixture {
protected:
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
        for (int i = 0; i < 200 && !fetched; ++i) Frame();
        EXPECT_TRUE(fetched);
        rc.ActivateAsync([&](bool) { activated = true; });
        Frames(2);
        EXPECT_TRUE(activated);
        return rc.LastFetchStatus();
    }
    OutsideTest::TempDir dir;
};

TEST_F(LocalRemoteConfigTest, ServerValuesBecomeTextAndDefaultsFillTheRest) {
    LocalRemoteConfig rc(Settings(R"({"values":{"s":"a\r\nb","n":4294967297,"f":2.5,"b":true,
                                    "o":{"x":[1,2]},"gone":null}})"));
    rc.SetDefaultsAsync({{"s", "default"}, {"d", "only default"}, {"d", "second"}}, [] {});
    Frame();
    EXPECT_EQ(rc.GetValue("s").StringValue(), "default") << "defaults until activated";
    EXPECT_EQ(FetchAndActivate(rc), RemoteFetchStatus::Success);
    EXPECT_EQ(rc.GetValue("s").StringValue(), "a\r\nb") << "the service hands text over as it is";
    EXPECT_EQ(rc.GetValue("n").LongValue(), 4294967297LL);
    EXPECT_EQ(rc.GetValue("f").DoubleValue(), 2.5);
    EXPECT_TRUE(rc.GetValue("b").BooleanValue());
    EXPECT_EQ(rc.GetValue("o").StringValue(), "{\"x\":[1,2]}");
    EXPECT_EQ(rc.GetValue("d").StringValue(), "only default");
    EXPECT_FALSE(rc.GetValue("gone").StringValue().has_value());
    EXPECT_FALSE(rc.GetValue("none").StringValue().has_value());
}

TEST_F(LocalRemoteConfigTest, TypedReadsOfText) {
    auto v = [](const char* text) {
        RemoteConfigValue r;
        r.key = "k";
        r.text = text;
        return r;
    };
    for (const char* t : {"true", "TRUE", "1", "yes", "On", "t", " y "})
        EXPECT_TRUE(v(t).BooleanValue()) << t;
    for (const char* t : {"false", "0", "", "nope", "2"}) EXPECT_FALSE(v(t).BooleanValue()) << t;
    EXPECT_EQ(v("-9223372036854775808").LongValue(), INT64_MIN);
    EXPECT_EQ(v("12.9").LongValue(), 12);
    EXPECT_EQ(v("1e3").LongValue(), 1000);
    TestSupport::LogCapture log;
    EXPECT_EQ(v("twelve").LongValue(), 0);
    EXPECT_EQ(v("1e400").DoubleValue(), 0);
    EXPECT_TRUE(log.Contains("'k'"));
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
        LocalRemoteConfig::ReadSimulation(s.file, s);
        LocalRemoteConfig rc(s);
        rc.SetDefaultsAsync({{"k", "default"}}, [] {});
        bool done = false;
        rc.FetchAsync(0, [&] { done = true; });
        RunFor(0.95f);
        EXPECT_FALSE(done);
        EXPECT_EQ(rc.LastFetchStatus(), RemoteFetchStatus::Pending);
        RunFor(0.1f);
        EXPECT_TRUE(done);
        EXPECT_EQ(rc.LastFetchStatus(), c.expected);
        rc.ActivateAsync([](bool) {});
        Frame();
        EXPECT_EQ(rc.GetValue("k").StringValue(), c.expected == RemoteFetchStatus::Success ? "v" : "default");
    }
}

TEST_F(LocalRemoteConfigTest, DependencyCheckAnswersOnALaterFrame) {
    for (bool fail : {false, true}) {
        LocalRemoteConfigSettings s = Settings("{}");
        s.failDependencies = fail;
        LocalRemoteConfig rc(s);
        std::optional<RemoteDependencyStatus> status;
        rc.CheckAndFixDependenciesAsync([&](RemoteDependencyStatus st) { status = st; });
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
    EXPECT_EQ(values["test_android"].rfind("{\"IsUseMediator\":true", 0), 0u);
}

}  // namespace
