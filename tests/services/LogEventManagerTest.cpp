// The analytics manager: name normalisation, events held until the remote data is fetched, and
// the log switch.
#include <gtest/gtest.h>

#include "services/ServicesTestSupport.h"

using API::LogEvent::LogEventManager;
using namespace ServicesTest;

namespace {

// Any run of characters other than letters and digits becomes one underscore, and letters become
// lower case.
TEST(NormalizeEventName, CollapsesRunsOfOtherCharactersAndLowerCases) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In the first entry the space and the opening bracket become one underscore and the closing
    // bracket another, which stays at the end. Underscores count as part of a run, so two of them
    // become one. Nothing is trimmed at either end.
    const Case cases[] = {
        {"buy_BuyZone (3)", "buy_buyzone_3_"},
        {"level_test_start", "level_test_start"},
        {"show_interstitial_ads", "show_interstitial_ads"},
        {"Use Hat--Red!!", "use_hat_red_"},
        {"  lead", "_lead"},
        {"__", "_"},
        {"Caf\xc3\xa9 Bar", "caf_bar"},  // a multi-byte letter is outside the set
        {"", ""},
        {"ABC123", "abc123"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogEventManager::NormalizeEventName(c.in), c.out) << c.in;
}

// Adds a local remote-configuration server to the shared fixture, because the analytics manager
// holds its events until the remote data is fetched.
class LogEventManagerTest : public ServicesFixture {
protected:
    // The server is registered before the manager is made, so that the manager finds it when it
    // starts. The delay sets how long events are held.
    API::RemoteConfig::RemoteConfigManager* StartRemote(double fetchDelay) {
        server = MakeServer(dir, "{}", fetchDelay);
        Engine::OutsideServices::SetRemoteConfig(server.get());
        return MakeRemote();
    }
    TempDir dir;
    std::unique_ptr<Engine::LocalRemoteConfig> server;
};

// Events asked for before the fetch are kept in order and sent together one frame after it, behind
// the login event.
TEST_F(LogEventManagerTest, NothingIsSentBeforeTheFetchAndLoginComesFirst) {
    auto* events = MakeEvents();
    events->OnLevelStartLogEvent("test");
    events->OnCallShowInterstitialAds(false, "show_full");
    auto* remote = StartRemote(1.0);
    int fetchedFrame = -1;
    // 200 frames are a little over 3 s, enough for the fetch delay of 1 s. A fetch that never
    // comes leaves -1 and fails the assertion after the loop.
    for (int i = 0; i < 200 && fetchedFrame < 0; ++i) {
        // Asking during the waiting frames as well covers events that arrive at any point before
        // the fetch, not only at the start.
        events->LogNimbusEvent("BuyZone (3)");  // asked on every frame until the fetch is done
        Frame();
        if (remote->IsFetchedDatas())
            fetchedFrame = Engine::Time::frameCount();
        else
            EXPECT_TRUE(analytics.events.empty());
    }
    ASSERT_GT(fetchedFrame, 0);
    EXPECT_TRUE(analytics.events.empty()) << "not in the frame the fetch completed";
    EXPECT_FALSE(events->IsNimbusInitialized());
    Frame();
    // Only a lower bound is checked, because the number of repeated requests depends on how many
    // frames the fetch took.
    ASSERT_GE(analytics.events.size(), 4u);
    EXPECT_EQ(analytics.events[0].name, "login");
    EXPECT_EQ(analytics.events[1].name, "level_test_start");
    EXPECT_EQ(analytics.events[2].name, "show_interstitial_ads");
    EXPECT_EQ(analytics.events[3].name, "buyzone_3_");
    // The whole held list goes out in one frame, not one event per frame.
    for (auto& e : analytics.events) EXPECT_EQ(e.frame, fetchedFrame + 1);
    EXPECT_TRUE(analytics.collection);
    EXPECT_EQ(analytics.sessionTimeout, 1800);
    ASSERT_EQ(analytics.userProperties.size(), 1u);
    EXPECT_EQ(analytics.userProperties[0], (std::pair<std::string, std::string>{"sign_up_method", "Google"}));
    EXPECT_EQ(analytics.CountOf("login"), 1);

    // Once running, an event goes out at once.
    size_t before = analytics.events.size();
    events->OnUseItemLog("test", "test");
    ASSERT_EQ(analytics.events.size(), before + 1);
    EXPECT_EQ(analytics.events.back().name, "use_test_level_test");
}

// Truth values are sent as the words True and False in text parameters, while counts stay whole
// numbers.
TEST_F(LogEventManagerTest, RequestEventsCarryTheirTextParameters) {
    auto* events = MakeEvents();
    auto* remote = StartRemote(0.1);
    for (int i = 0; i < 60 && !remote->IsFetchedDatas(); ++i) Frame();
    // Sending starts one frame after the fetch. The login and any other start-up events are then
    // cleared, so the indexes below begin at the tested calls.
    Frame();
    analytics.events.clear();
    events->OnCallShowInterstitialAds(false, "show_full");
    events->OnCallShowRewardedVideoAds(true, "get_hat");
    ASSERT_EQ(analytics.events.size(), 2u);
    // Joins name and value so that one comparison checks both. A parameter that is not text makes
    // std::get throw.
    auto text = [](const Engine::AnalyticsParameter& p) {
        return p.name + "=" + std::get<std::string>(p.value);
    };
    EXPECT_EQ(analytics.events[0].name, "show_interstitial_ads");
    EXPECT_EQ(text(analytics.events[0].parameters[0]), "has_ads=False");
    EXPECT_EQ(text(analytics.events[0].parameters[1]), "placement=show_full");
    EXPECT_EQ(text(analytics.events[1].parameters[0]), "has_ads=True");
    // This call reaches two receivers: analytics gets the event with the number, and attribution
    // gets the token.
    events->OnInterstitialNumReach("tok1", 3);
    EXPECT_EQ(analytics.events.back().name, "impdau_inter_passed");
    EXPECT_EQ(std::get<int64_t>(analytics.events.back().parameters[0].value), 3);
    EXPECT_EQ(analytics.attributionTokens, std::vector<std::string>{"tok1"});
}

// The flag is copied to the log's switch when the manager starts, in both directions.
TEST_F(LogEventManagerTest, DebugFlagSwitchesTheLogOutput) {
    // The switch belongs to the whole program and not to one manager, so the order matters: the
    // loop ends with logging on.
    for (bool flag : {false, true}) {
        TearDown();
        SetUp();
        Make<LogEventManager>("LogEventManager", [&](LogEventManager& m) { m.IsUseDebug = flag; });
        EXPECT_EQ(Engine::Log::IsEnabled(), flag);
    }
}

}  // namespace
