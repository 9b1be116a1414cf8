// The remote-configuration manager over the local server: the start-up sequence, defaults, the
// copied text forms and the failures that end or shorten the sequence.
#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
#include "services/ServicesTestSupport.h"
#include "support/LogCapture.h"

using API::RemoteConfig::RemoteConfigData;
using API::RemoteConfig::RemoteConfigDataType;
using API::RemoteConfig::RemoteConfigManager;
using namespace ServicesTest;

namespace {

// Runs the manager against a local server whose values come from a file written by the test, with
// settings that make the fetch or the dependency check fail on request.
class RemoteConfigManagerTest : public ServicesFixture {
protected:
    // Writes the values, registers the server and only then makes the manager, which needs the
    // server as soon as it starts.
    RemoteConfigManager* Start(const std::string& values, std::vector<RemoteConfigData> datas = {},
                               bool failFetch = false, bool failDependencies = false) {
        Engine::LocalRemoteConfigSettings s;
        // The text is placed in the file as it stands, so a caller has to pass a complete JSON
        // object.
        s.file = dir.Write("remote.json", "{\"values\":" + values + "}");
        s.fetchDelay = 0.25;
        s.stepDelay = 0;
        s.failFetch = failFetch;
        s.failDependencies = failDependencies;
        server = std::make_unique<Engine::LocalRemoteConfig>(s);
        // Only a raw pointer is registered. Replacing the server member destroys the previous one,
        // so the new one is registered straight away, before any frame runs.
        Engine::OutsideServices::SetRemoteConfig(server.get());
        return MakeRemote(std::move(datas));
    }
    // Gives up after 120 frames, about 2 s, against a fetch delay of 0.25 s. It reports nothing
    // itself, so the caller must check whether the data was fetched.
    void RunUntilFetched(RemoteConfigManager* m) {
        for (int i = 0; i < 120 && !m->IsFetchedDatas(); ++i) Frame();
    }
    // Reads from the server object, not from the manager's copy. The text "(none)" marks a value
    // that has no text form, which an empty string would not show.
    std::string AdsKeyValue() { return server->GetValue("test_android").StringValue().value_or("(none)"); }

    TempDir dir;
    std::unique_ptr<Engine::LocalRemoteConfig> server;
};

// The ad settings key gets its default from the store. With nothing set on the server, the ad
// manager is therefore handed what was stored, or the mark O.
TEST_F(RemoteConfigManagerTest, AdSettingsKeyDefaultsToTheStoredSettingsOrO) {
    // Nothing stored, nothing on the server: "O", and the ad manager keeps its built-in settings.
    API::Ads::AdsSetting builtIn = TestSetting();
    builtIn.TimeBetweenShowFull = 12;
    auto* ads = MakeAds(builtIn);
    // This must follow the making of the ad manager, whose first start writes its settings to the
    // store.
    Engine::PlayerPrefs::SetString("AdsSetting", "O");  // as if nothing had been stored
    auto* m = Start("{}");
    RunUntilFetched(m);
    ASSERT_TRUE(m->IsFetchedDatas());
    EXPECT_EQ(AdsKeyValue(), "O");
    EXPECT_EQ(ads->curSetting.TimeBetweenShowFull, 12);
    // O is not taken as settings, and the store ends up with the JSON of the settings in force
    // again.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("AdsSetting", ""), API::Ads::AdsSettingJson::ToJson(builtIn));

    // A stored settings JSON and nothing on the server: the key yields the stored JSON.
    TearDown();
    SetUp();
    API::Ads::AdsSetting stored = TestSetting();
    stored.TimeBetweenShowFull = 55;
    std::string storedText = API::Ads::AdsSettingJson::ToJson(stored);
    Engine::PlayerPrefs::SetString("AdsSetting", storedText);
    // The built-in value is 12 and the stored one 55, so the check at the end shows which of them
    // was used.
    ads = MakeAds(builtIn);
    m = Start("{}");
    RunUntilFetched(m);
    EXPECT_EQ(AdsKeyValue(), storedText);
    EXPECT_EQ(ads->curSetting.TimeBetweenShowFull, 55);
}

// Each server value is turned into text according to the type declared for its key, not according
// to its JSON type.
TEST_F(RemoteConfigManagerTest, CopiesTypedValuesIntoText) {
    struct Case {
        RemoteConfigDataType type;
        const char* server;  // JSON value on the server
        const char* expected;
    };
    // Whole numbers keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and 2^31 turns
    // negative. Strings lose their carriage returns. Fractions switch to an exponent of at least
    // two digits when very small or very large, so 0.0001 stays plain and 0.00001 becomes 1E-05.
    const Case cases[] = {
        {RemoteConfigDataType::String, R"("line one\r\nline two\r\n")", "line one\nline two\n"},
        {RemoteConfigDataType::String, R"("\r")", ""},
        {RemoteConfigDataType::Int, "4294967297", "1"},
        {RemoteConfigDataType::Int, "2147483648", "-2147483648"},
        {RemoteConfigDataType::Int, "-1", "-1"},
        {RemoteConfigDataType::Int, "\"12\"", "12"},
        {RemoteConfigDataType::Bool, "true", "True"},
        {RemoteConfigDataType::Bool, "\"no\"", "False"},
        {RemoteConfigDataType::Float, "1.5", "1.5"},
        {RemoteConfigDataType::Float, "0.1", "0.1"},
        {RemoteConfigDataType::Float, "1e20", "1E+20"},
        {RemoteConfigDataType::Float, "0.00001", "1E-05"},
        {RemoteConfigDataType::Float, "1234567", "1234567"},
        {RemoteConfigDataType::Float, "0.0001", "0.0001"},
        {RemoteConfigDataType::Float, "-2.5e-7", "-2.5E-07"},
    };
    std::string values = "{";
    std::vector<RemoteConfigData> datas;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string key = "k" + std::to_string(i);
        // Every key but the first is preceded by a comma. The server values are already JSON text
        // and go in without further quoting.
        values += (i ? "," : "") + ("\"" + key + "\":") + cases[i].server;
        // The default is a word that no case expects, so a value that was not copied from the
        // server is noticed.
        datas.push_back({key, cases[i].type, "default"});
    }
    values += "}";
    auto* m = Start(values, datas);
    RunUntilFetched(m);
    ASSERT_TRUE(m->IsFetchedDatas());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].server);
        ASSERT_NE(m->GetValue("k" + std::to_string(i)), nullptr);
        EXPECT_EQ(m->GetValue("k" + std::to_string(i))->Data, cases[i].expected);
    }
    // An unknown key gives null, so callers have to check before they read the data.
    EXPECT_EQ(m->GetValue("absent"), nullptr);
}

// A failed fetch does not stop the sequence. It completes as usual, and each key keeps its default
// although the server holds another value for one of them.
TEST_F(RemoteConfigManagerTest, FailedFetchStillCompletesWithTheDefaults) {
    // The same key appears twice with different defaults. Defaults are held by key, so both
    // entries later read the first one.
    std::vector<RemoteConfigData> datas{{"greeting", RemoteConfigDataType::String, "hi\r"},
                                        {"greeting", RemoteConfigDataType::String, "second"},
                                        {"missing", RemoteConfigDataType::String, ""}};
    auto* m = Start(R"({"greeting":"from server"})", datas, /*failFetch=*/true);
    // Starts as true so that false afterwards can only have been written by the subscriber.
    bool sawFetched = true;
    int raised = 0;
    // Subscribed before any frame is run, since the event is raised once and a later subscriber
    // would miss it. A subscriber cannot rely on IsFetchedDatas being set yet.
    m->OnFetchComplete.Add([&] {
        ++raised;
        sawFetched = m->IsFetchedDatas();
    });
    TestSupport::LogCapture log;
    RunUntilFetched(m);
    ASSERT_TRUE(m->IsFetchedDatas());
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(sawFetched) << "subscribers run before IsFetchedDatas is set";
    EXPECT_TRUE(log.HasLine("Nimbus Fetch Complete"));
    EXPECT_EQ(datas[0].Data, "hi\r");
    EXPECT_EQ(m->RemoteDatas[0].Data, "hi") << "the first default of a key wins, carriage returns removed";
    EXPECT_EQ(m->RemoteDatas[1].Data, "hi");
    EXPECT_EQ(m->RemoteDatas[2].Data, "");
}

// This failure is final, unlike a failed fetch: nothing is fetched, the completion flags stay
// false and analytics keeps holding its events.
TEST_F(RemoteConfigManagerTest, FailedDependencyCheckEndsTheSequence) {
    TestSupport::LogCapture log;
    auto* m = Start(R"({"a":"b"})", {}, false, /*failDependencies=*/true);
    auto* events = MakeEvents();
    // 5 s is far beyond the fetch delay, so a sequence that was merely slow would have finished by
    // now.
    RunFor(5);
    EXPECT_TRUE(log.HasLine("NimbusInitFalse"));
    EXPECT_FALSE(m->IsInitComplete);
    EXPECT_FALSE(m->IsFetchedDatas());
    EXPECT_EQ(server->FetchCount(), 0);
    events->LogNimbusEvent("level_test_start");
    RunFor(1);
    EXPECT_TRUE(analytics.events.empty()) << "analytics never starts";
}

// The manager made first stays the shared instance, and a later one removes itself within a frame.
// The pointer to the second must not be used after that.
TEST_F(RemoteConfigManagerTest, SecondManagerDestroysItself) {
    auto* first = Start("{}");
    auto* second = MakeRemote();
    Frame();
    EXPECT_EQ(RemoteConfigManager::Ins(), first);
    (void)second;
    // Counting the live objects shows that the second one is really gone and not just passed over
    // by Ins.
    std::vector<RemoteConfigManager*> live;
    Engine::Runtime::Get().FindObjectsOfType(live);
    EXPECT_EQ(live.size(), 1u);
}

}  // namespace
