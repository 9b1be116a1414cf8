// The ad manager over a hand-driven ad network: answers to callers, timing, retries, counters
// and settings from the store and the remote service.
#include <gtest/gtest.h>

#include "platform/core/DateTimeText.h"
#include "platform/core/Time.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/store/PlayerPrefs.h"
#include "services/ServicesTestSupport.h"
#include "support/LogCapture.h"

using API::Ads::AdManager;
using API::Ads::AdsSetting;
using Engine::AdFormat;
using Engine::PlayerPrefs;
using namespace ServicesTest;

namespace {

// The fixture for driving the manager by hand. A test sets which formats are ready, raises the
// network's notifications itself and steps frames, then reads the calls, events and stored values
// that were recorded. Answers that wait for an advert to close come one frame after the
// notification, so the tests check both before and after that frame.
class AdManagerTest : public ServicesFixture {
protected:
    // An analytics manager that sends at once: the remote data is fetched (from an empty server).
    void MakeLiveAnalytics() {
        // The server is kept in a member because only a raw pointer is registered below. It has to
        // stay alive for as long as frames are run.
        server = MakeServer(dir, "{}", 0.1);
        Engine::OutsideServices::SetRemoteConfig(server.get());
        MakeEvents();
        auto* remote = MakeRemote();
        // The wait is bounded at 120 frames, so a fetch that never completes fails the assertion
        // below instead of hanging the test. That assertion leaves only this helper, not the test
        // that called it.
        for (int i = 0; i < 120 && !remote->IsFetchedDatas(); ++i) Frame();
        ASSERT_TRUE(remote->IsFetchedDatas());
        // Analytics starts in the frame after the one that completes the fetch, so one more frame
        // is needed before events go out at once.
        Frame();
        // The start-up events, login among them, are dropped so that a test counts only what it
        // causes itself.
        analytics.events.clear();
    }
    // Searches from the newest event backwards and gives null when no event has that name. The
    // pointer leads into the recorded list, so clearing the list makes it invalid.
    const RecordingAnalytics::Event* LastEvent(const std::string& name) const {
        for (auto it = analytics.events.rbegin(); it != analytics.events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Works for text parameters only. A number makes std::get throw, which fails the test.
    static std::string Text(const Engine::AnalyticsParameter& p) { return std::get<std::string>(p.value); }

    // Declared before the server so that it is destroyed after it: the directory outlives the
    // server that was built from it.
    TempDir dir;
    std::unique_ptr<Engine::LocalRemoteConfig> server;
};

// The network's initialisation is never completed here. The request must still be answered, but
// only from the next frame and without side effects.
TEST_F(AdManagerTest, ShowFullBeforeInitialisationAnswersNextFrameWithoutReportOrAdvert) {
    AdManager* m = MakeAds();
    // Live analytics gives the zero count of reports below its meaning. Before the fetch, events
    // are only held, and the count would be zero in any case.
    MakeLiveAnalytics();
    ASSERT_FALSE(m->IsAdsInited);
    // An advert is ready on purpose, so the missing initialisation is the only thing that can stop
    // it.
    ads.ready[AdFormat::Interstitial] = true;
    int calls = 0;
    m->ShowFull("show_full", [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "never answered inside the request";
    Frame();
    EXPECT_EQ(calls, 1);
    // Ten more frames show that the answer is given once and not repeated on each frame.
    Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ads.Count("show", AdFormat::Interstitial), 0);
    EXPECT_EQ(analytics.CountOf("show_interstitial_ads"), 0);
    EXPECT_FALSE(m->CanShowFull());
    EXPECT_FALSE(m->HaveShowFull());
}

// The first request shows an advert and starts the 30 s cooldown. The second comes about 10 s
// later: it is reported and answered, but nothing is shown.
TEST_F(AdManagerTest, ShowFullWithinTheCooldownReportsButShowsNothing) {
    AdManager* m = MakeInitialisedAds();
    MakeLiveAnalytics();
    ads.ready[AdFormat::Interstitial] = true;
    ASSERT_TRUE(m->CanShowFull()) << "the first interstitial is not held back";
    int first = 0;
    m->ShowFull("show_full", [&] { ++first; });
    ASSERT_EQ(ads.Count("show", AdFormat::Interstitial), 1);
    EXPECT_EQ(ads.calls.back().placement, "show_full");
    Frames(3);
    EXPECT_EQ(first, 0) << "answered only when the advert closes";
    // The test plays the network here. Closing the advert only schedules the answer, which arrives
    // in the next frame.
    ads.Interstitial.OnAdHidden.Invoke("inter-unit", ads.Info(AdFormat::Interstitial));
    EXPECT_EQ(first, 0);
    Frame();
    EXPECT_EQ(first, 1);

    // Readiness is set again so that only the cooldown can refuse the second request.
    ads.ready[AdFormat::Interstitial] = true;
    RunFor(10);
    EXPECT_FALSE(m->CanShowFull());
    int second = 0;
    m->ShowFull("show_full", [&] { ++second; });
    EXPECT_EQ(ads.Count("show", AdFormat::Interstitial), 1);
    // The report says whether an advert was loaded, not whether it was shown. Here has_ads is True
    // although the cooldown holds the advert back.
    const auto* report = LastEvent("show_interstitial_ads");
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->parameters.size(), 2u);
    EXPECT_EQ(report->parameters[0].name, "has_ads");
    EXPECT_EQ(Text(report->parameters[0]), "True");
    EXPECT_EQ(Text(report->parameters[1]), "show_full");
    // A refused request is answered in the next frame too, so a caller waiting for its callback is
    // not left stuck.
    Frame();
    EXPECT_EQ(second, 1);
}

// The manager keeps one pending interstitial callback. A second request made while an advert is on
// screen takes its place, and the first caller is never answered.
TEST_F(AdManagerTest, SecondShowFullReplacesThePendingCallback) {
    AdManager* m = MakeInitialisedAds();
    ads.ready[AdFormat::Interstitial] = true;
    int first = 0, second = 0;
    m->ShowFull("show_full", [&] { ++first; });
    m->ShowFull("show_full", [&] { ++second; });  // while the first advert is on screen
    Frame();
    ads.Interstitial.OnAdHidden.Invoke("inter-unit", ads.Info(AdFormat::Interstitial));
    // Several frames are run so that a late call of the replaced callback would be seen as well.
    Frames(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Unlike an interstitial request, a rewarded request with nothing loaded is answered inside the
// call. The answer is checked before any frame runs.
TEST_F(AdManagerTest, RewardedWithNothingLoadedAnswersFalseBeforeReturningAndLoads) {
    AdManager* m = MakeInitialisedAds();
    MakeLiveAnalytics();
    // Initialisation may already have asked for a rewarded advert, so the test compares against
    // this count and not against zero.
    int loadsBefore = ads.Count("load", AdFormat::Rewarded);
    std::vector<bool> answers;
    m->ShowRewardedVideo("get_money", [&](bool ok) { answers.push_back(ok); });
    ASSERT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(ads.Count("load", AdFormat::Rewarded), loadsBefore + 1);
    const auto* report = LastEvent("show_rewarded_ads");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Text(report->parameters[0]), "False");
    EXPECT_EQ(Text(report->parameters[1]), "get_money");
    // The load started by the refusal must not lead to a second answer later.
    Frames(5);
    EXPECT_EQ(answers.size(), 1u);
}

// With IsUseMediator off there is no network to wait for. The manager counts as initialised at
// once and grants the reward without showing or loading an advert.
TEST_F(AdManagerTest, RewardedWithTheServiceOffAnswersTrueBeforeReturning) {
    AdsSetting off = TestSetting();
    off.IsUseMediator = false;
    AdManager* m = MakeAds(off);
    EXPECT_TRUE(m->IsAdsInited) << "without the service the manager is ready at once";
    EXPECT_FALSE(ads.initStarted);
    std::vector<bool> answers;
    m->ShowRewardedVideo("upgrade", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(ads.Count("load", AdFormat::Rewarded), 0);
}

// The answer is settled when the advert closes. With close, reward and then a frame, the answer is
// false even though the reward came before the answer was delivered.
TEST_F(AdManagerTest, RewardedAnswerFollowsWhetherTheRewardCameBeforeTheClose) {
    struct Case {
        bool rewardFirst;
        bool hidden;
        bool reward;
        std::vector<bool> expected;
    };
    for (const Case& c : {Case{true, true, true, {true}}, Case{false, true, true, {false}},
                          Case{true, true, false, {false}}}) {
        SCOPED_TRACE(testing::Message() << "reward first " << c.rewardFirst << ", reward " << c.reward);
        // Each case needs its own store and manager, so the fixture is taken down and set up again
        // inside the loop. Without this the reward count would carry over from the case before.
        TearDown();
        SetUp();
        AdManager* m = MakeInitialisedAds();
        ads.ready[AdFormat::Rewarded] = true;
        std::vector<bool> answers;
        m->ShowRewardedVideo("get_hat", [&](bool ok) { answers.push_back(ok); });
        ASSERT_EQ(ads.Count("show", AdFormat::Rewarded), 1);
        EXPECT_TRUE(answers.empty());
        auto info = ads.Info(AdFormat::Rewarded, "get_hat");
        // Raises the reward notification only in the cases that have one. It is called either
        // before or after the close, which is the order under test.
        auto reward = [&] {
            if (c.reward) ads.Rewarded.OnAdReceivedReward.Invoke("reward-unit", Engine::AdReward{}, info);
        };
        if (c.rewardFirst) reward();
        ads.Rewarded.OnAdHidden.Invoke("reward-unit", info);
        if (!c.rewardFirst) reward();
        // Both notifications have been raised by now, and still nothing may be answered before the
        // next frame.
        EXPECT_TRUE(answers.empty()) << "answered a frame after the notification";
        Frames(3);
        EXPECT_EQ(answers, c.expected);
        // The stored count follows the reward notification and not the answer. A reward after the
        // close is counted as 1 although the caller was told false.
        EXPECT_EQ(PlayerPrefs::GetInt("NumRewardShowed", 0), c.reward ? 1 : 0);
    }
}

// Each failure in a row doubles the wait before the next load, from 2 s up to a limit of 64 s. A
// successful load sets the wait back to 2 s.
TEST_F(AdManagerTest, InterstitialLoadFailuresRetryWithDoublingDelayUntilASuccess) {
    MakeInitialisedAds();
    ASSERT_EQ(ads.Count("load", AdFormat::Interstitial), 1) << "loaded at initialisation";
    // Reports one failure and steps frames until a new load is recorded. It returns the seconds
    // between the two, or -1 when no load came.
    auto failThenTimeNextLoad = [&] {
        size_t before = ads.LoadTimes(AdFormat::Interstitial).size();
        float failedAt = Engine::Time::time();
        ads.Interstitial.OnAdLoadFailed.Invoke("inter-unit", {Engine::AdErrorCode::NoFill, "No fill"});
        // At 60 frames a second this allows 70 s, a little more than the longest expected wait of
        // 64 s.
        for (int i = 0; i < 60 * 70 && ads.LoadTimes(AdFormat::Interstitial).size() == before; ++i) Frame();
        auto times = ads.LoadTimes(AdFormat::Interstitial);
        return times.size() == before ? -1.0f : times.back() - failedAt;
    };
    // Six failures reach the limit (2, 4, 8, 16, 32, 64). The seventh shows that the wait stays at
    // 64 and does not go on to 128.
    for (float expected : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f}) {
        float waited = failThenTimeNextLoad();
        EXPECT_NEAR(waited, expected, 0.05f) << "retry after " << expected << " s";
    }
    ads.Interstitial.OnAdLoaded.Invoke("inter-unit", ads.Info(AdFormat::Interstitial));
    EXPECT_NEAR(failThenTimeNextLoad(), 2.0f, 0.05f) << "a success starts the sequence again";
}

// Clicks are counted up to MaxClickBanner. The first two leave the banner alone, the third hides
// it, and later requests are refused with a log line.
TEST_F(AdManagerTest, BannerIsHiddenForTheRunAfterMaxClickBannerClicks) {
    AdManager* m = MakeInitialisedAds();  // MaxClickBanner = 3
    ASSERT_EQ(ads.Count("createBanner", AdFormat::Banner), 1);
    EXPECT_EQ(ads.bannerColor.a, 1.0f) << "Black: opaque";
    m->ShowBanner();
    EXPECT_EQ(ads.Count("showBanner", AdFormat::Banner), 1);
    auto info = ads.Info(AdFormat::Banner);
    ads.Banner.OnAdClicked.Invoke("banner-unit", info);
    ads.Banner.OnAdClicked.Invoke("banner-unit", info);
    EXPECT_EQ(ads.Count("hideBanner", AdFormat::Banner), 0);
    ads.Banner.OnAdClicked.Invoke("banner-unit", info);
    EXPECT_EQ(ads.Count("hideBanner", AdFormat::Banner), 1);
    // The capture starts before the refused requests, because it has to be listening when the line
    // is written.
    TestSupport::LogCapture log;
    m->ShowBanner();
    m->ShowBanner();
    EXPECT_EQ(ads.Count("showBanner", AdFormat::Banner), 1);
    EXPECT_TRUE(log.HasLine("Can't Request Banner"));
}

// A request made too early is remembered. Completing the initialisation creates the banner and
// shows it without a second call from the game.
TEST_F(AdManagerTest, BannerAskedForBeforeItExistsIsShownWhenCreated) {
    AdManager* m = MakeAds();
    m->ShowBanner();
    EXPECT_EQ(ads.Count("showBanner", AdFormat::Banner), 0);
    Frame();
    ads.CompleteInit();
    EXPECT_EQ(ads.Count("showBanner", AdFormat::Banner), 1);
}

// The stored count rises with each interstitial shown and stops at three: four adverts leave 1, 2,
// 3, 3.
TEST_F(AdManagerTest, InterstitialsShownAreCountedInTheStoreUpToThree) {
    AdManager* m = MakeInitialisedAds();
    std::vector<int> stored;
    for (int i = 0; i < 4; ++i) {
        ads.ready[AdFormat::Interstitial] = true;
        // This starts the cooldown afresh, and the 31 s that follow carry the test past its 30 s.
        // Each round therefore begins with an interstitial allowed.
        m->ResetShowFullTime();
        RunFor(31);
        m->ShowFull("show_full", [] {});
        ASSERT_EQ(ads.Count("show", AdFormat::Interstitial), i + 1);
        ads.Interstitial.OnAdHidden.Invoke("inter-unit", ads.Info(AdFormat::Interstitial));
        Frame();
        // The default of -1 sets a missing key apart from a stored zero.
        stored.push_back(PlayerPrefs::GetInt("NumInterShowed", -1));
    }
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 3}));
}

// New settings are applied to a cooldown that is already running. After 35 s an interstitial is
// allowed under the 30 s rule, and it is refused again once the remote value of 100 s arrives.
TEST_F(AdManagerTest, RemoteSettingsWithALongerCooldownTakeEffectAtOnce) {
    AdManager* m = MakeInitialisedAds();  // TimeBetweenShowFull = 30
    ads.ready[AdFormat::Interstitial] = true;
    m->ShowFull("show_full", [] {});
    // The moment of showing is kept because the longer cooldown is measured from here, not from
    // the arrival of the new settings.
    float shownAt = Engine::Time::time();
    ads.Interstitial.OnAdHidden.Invoke("inter-unit", ads.Info(AdFormat::Interstitial));
    ads.ready[AdFormat::Interstitial] = true;
    RunFor(35);
    ASSERT_TRUE(m->CanShowFull());

    AdsSetting longer = TestSetting();
    longer.TimeBetweenShowFull = 100;
    std::string remoteText = API::Ads::AdsSettingJson::ToJson(longer);
    server = MakeServer(dir, "{\"test_android\":" + remoteText + "}", 0.2);
    Engine::OutsideServices::SetRemoteConfig(server.get());
    auto* remote = MakeRemote();
    for (int i = 0; i < 120 && !remote->IsFetchedDatas(); ++i) {
        Frame();
        // Completion is checked again after the frame, since that frame may be the one that brings
        // the new settings. Until then the old 30 s must apply.
        if (!remote->IsFetchedDatas()) {
            EXPECT_TRUE(m->CanShowFull());
        }
    }
    ASSERT_TRUE(remote->IsFetchedDatas());
    EXPECT_EQ(m->curSetting.TimeBetweenShowFull, 100);
    EXPECT_FALSE(m->CanShowFull()) << "counted from the last interstitial shown";
    EXPECT_EQ(PlayerPrefs::GetString("AdsSetting", "O"), remoteText) << "kept for the next start";
    // Runs only the time still missing to 100.5 s after the advert was shown, which is just past
    // the new cooldown.
    RunFor(shownAt + 100.5f - Engine::Time::time());
    EXPECT_TRUE(m->CanShowFull());
}

// Remote settings are taken whole or not at all. For each broken text the settings in force and
// the stored text stay as they were, and the log names the remote key without quoting the value.
TEST_F(AdManagerTest, UnreadableRemoteSettingsKeepTheSettingsInForceAndNeverEchoTheKey) {
    const std::string key = "k3y-never-logged";
    // Each entry is a JSON string whose content is the settings text, hence the escaped quotes. In
    // order: text cut short, a word where a number belongs, a number beyond 32 bits, an array in
    // place of an object, and plain text.
    const char* broken[] = {
        R"("{\"SDK_KEY_MEDIATOR\":\"k3y-never-logged\",\"MaxClickBanner\":")",  // cut short
        R"("{\"SDK_KEY_MEDIATOR\":\"k3y-never-logged\",\"MaxClickBanner\":\"many\"}")",
        R"("{\"SDK_KEY_MEDIATOR\":\"k3y-never-logged\",\"TimeBetweenShowFull\":99999999999}")",
        R"("[\"k3y-never-logged\"]")",
        R"("k3y-never-logged")",
    };
    for (const char* value : broken) {
        SCOPED_TRACE(value);
        TearDown();
        SetUp();
        AdManager* m = MakeInitialisedAds();
        std::string storedBefore = PlayerPrefs::GetString("AdsSetting", "O");
        // Makes sure that something was stored, so that the comparison after the fetch cannot
        // succeed on two missing values.
        ASSERT_NE(storedBefore, "O");
        // Capturing starts after the manager is made, so the lines checked below come from the
        // handling of the remote value.
        TestSupport::LogCapture log;
        server = MakeServer(dir, std::string("{\"test_android\":") + value + "}", 0.1);
        Engine::OutsideServices::SetRemoteConfig(server.get());
        auto* remote = MakeRemote();
        for (int i = 0; i < 120 && !remote->IsFetchedDatas(); ++i) Frame();
        ASSERT_TRUE(remote->IsFetchedDatas());
        EXPECT_EQ(m->curSetting.TimeBetweenShowFull, 30);
        EXPECT_EQ(m->curSetting.MaxClickBanner, 3);
        EXPECT_EQ(PlayerPrefs::GetString("AdsSetting", "O"), storedBefore);
        EXPECT_TRUE(log.Contains("Key test_android: "));
        EXPECT_TRUE(log.Contains("settings in force are kept"));
        EXPECT_FALSE(log.Contains(key)) << log.Text();
    }
}

// The store takes precedence over the built-in settings: 77 is used where the built-in value is
// 30. Stored text that cannot be read gives the built-in settings, and the start goes on.
TEST_F(AdManagerTest, StoredSettingsAreUsedAndUnreadableOnesFallBackToTheBuiltIn) {
    AdsSetting stored = TestSetting();
    stored.TimeBetweenShowFull = 77;
    // The text must be in the store before the manager is made, because it is read during the
    // start.
    PlayerPrefs::SetString("AdsSetting", API::Ads::AdsSettingJson::ToJson(stored));
    EXPECT_EQ(MakeAds()->curSetting.TimeBetweenShowFull, 77);

    TearDown();
    SetUp();
    PlayerPrefs::SetString("AdsSetting", "{\"SDK_KEY_MEDIATOR\":\"k3y-never-logged\",");
    TestSupport::LogCapture log;
    AdManager* m = MakeAds();
    EXPECT_EQ(m->curSetting.TimeBetweenShowFull, 30);
    // The network is still started, so unreadable stored text does not leave the game without
    // adverts.
    EXPECT_TRUE(ads.initStarted);
    EXPECT_FALSE(log.Contains("k3y-never-logged"));
    EXPECT_EQ(PlayerPrefs::GetString("AdsSetting", "O"), "{\"SDK_KEY_MEDIATOR\":\"k3y-never-logged\",")
        << "what the store holds is not overwritten";
}

// With nothing stored, the first start writes its built-in settings in the same JSON form that
// later starts read back.
TEST_F(AdManagerTest, FirstStartStoresItsSettingsAndLogsNoKey) {
    TestSupport::LogCapture log;
    MakeAds();
    EXPECT_EQ(PlayerPrefs::GetString("AdsSetting", "O"), API::Ads::AdsSettingJson::ToJson(TestSetting()));
    EXPECT_TRUE(log.HasLine("Use Mediator: True"));
    EXPECT_TRUE(log.HasLine("Show full id: inter-unit"));
    EXPECT_TRUE(log.HasLine("InitAds"));
    EXPECT_TRUE(log.HasLine("AdsInited"));
    // The network did receive the account key, so its absence from the log means that it was left
    // out there and not that it was never used.
    EXPECT_TRUE(ads.keySet);
    EXPECT_FALSE(log.Contains("k3y-never-logged"));
}

// A missing key is not the same as the service being off. The network is never started, and a
// rewarded request gets false, where the switched-off service gives true.
TEST_F(AdManagerTest, WithoutAnAccountKeyTheManagerStaysUninitialised) {
    AdsSetting noKey = TestSetting();
    noKey.SDK_KEY_MEDIATOR.clear();
    AdManager* m = MakeAds(noKey);
    Frames(5);
    EXPECT_FALSE(ads.initStarted);
    EXPECT_FALSE(m->IsAdsInited);
    std::vector<bool> answers;
    m->ShowRewardedVideo("get_money", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the service is still asked and has nothing ready";
}

// With nothing ready the callback runs inside the call. With an advert ready it waits for the
// close and one frame more.
TEST_F(AdManagerTest, AppOpenIsAnsweredAtOnceWhenNoneIsReadyAndAfterItClosesOtherwise) {
    AdManager* m = MakeInitialisedAds();
    ASSERT_EQ(ads.Count("load", AdFormat::AppOpen), 1);
    int calls = 0;
    m->ShowAppOpen("", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    ads.ready[AdFormat::AppOpen] = true;
    ASSERT_TRUE(m->IsAOALoaded());
    m->ShowAppOpen("", [&] { ++calls; });
    // Still 1: the second request is on screen and has not been answered.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ads.Count("show", AdFormat::AppOpen), 1);
    ads.AppOpen.OnAdHidden.Invoke("aoa-unit", ads.Info(AdFormat::AppOpen));
    // The next load is asked for by the close itself, before the frame that delivers the answer.
    EXPECT_EQ(ads.Count("load", AdFormat::AppOpen), 2) << "the next one is loaded";
    Frame();
    EXPECT_EQ(calls, 2);
}

// One paid notification goes two ways: as an ad_impression event to analytics and as a single
// revenue record to attribution.
TEST_F(AdManagerTest, RevenueIsReportedToAnalyticsAndAttribution) {
    MakeInitialisedAds();
    MakeLiveAnalytics();
    // The fields are the unit, format, network, placement and amount. They reappear below under
    // the parameter names that analytics expects.
    Engine::AdInfo info{"reward-unit", "REWARDED", "FakeNet", "get_hat", 0.0125};
    ads.Rewarded.OnAdRevenuePaid.Invoke("reward-unit", info);
    const auto* e = LastEvent("ad_impression");
    ASSERT_NE(e, nullptr);
    std::vector<std::string> names;
    for (auto& p : e->parameters) names.push_back(p.name);
    // The names are compared in order, and the checks below pick values by position. A changed
    // order has to be changed in both places.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency",
                                               "value", "placement", "country_code", "ad_format"}));
    EXPECT_EQ(Text(e->parameters[1]), "FakeNet");
    // The amount travels as a number and not as text, which is why it is read as a double.
    EXPECT_EQ(std::get<double>(e->parameters[4].value), 0.0125);
    EXPECT_EQ(Text(e->parameters[6]), "NL");
    EXPECT_EQ(Text(e->parameters[7]), "REWARDED");
    ASSERT_EQ(analytics.revenue.size(), 1u);
    EXPECT_EQ(analytics.revenue[0].currency, "USD");
    EXPECT_EQ(analytics.revenue[0].placement, "get_hat");
    EXPECT_EQ(analytics.revenue[0].revenue, 0.0125);
}

// Walks through three returns to the app: 20 s after the stored time, after leaving for an advert,
// and a plain return. Only the last one stores a new time.
TEST_F(AdManagerTest, ReturningToTheAppKeepsItsBookkeeping) {
    int64_t now = Engine::DateTime::UnixEpochTicks + 1740823200LL * Engine::DateTime::TicksPerSecond;
    // The clock source refers to the local variable, so adding to it below moves the clock for the
    // manager.
    Engine::WallClock::SetSource([&] { return now; });
    // The instant is 10:00 in UTC. The fixed offset of 3600 s makes it 11:00 with +01:00, the same
    // instant as the stored text.
    Engine::WallClock::SetFixedOffsetSeconds(3600);
    AdsSetting s = TestSetting();
    s.IsRefocusShowAds = true;
    s.TimeBetweenRefocusShow = 30;
    PlayerPrefs::SetString("LastTimeRefocusShow", "2025-03-01T11:00:00.0000000+01:00");
    AdManager* m = MakeInitialisedAds(s);
    EXPECT_EQ(Engine::DateTimeText::FormatRoundTrip(m->lastTimeRefocusShow),
              "2025-03-01T11:00:00.0000000+01:00");

    now += 20 * Engine::DateTime::TicksPerSecond;  // too soon: nothing changes
    m->OnApplicationPause(true);
    m->OnApplicationPause(false);
    EXPECT_EQ(PlayerPrefs::GetString("LastTimeRefocusShow", ""), "2025-03-01T11:00:00.0000000+01:00");

    // Now 40 s have passed, more than the 30 s required, so only the flag keeps the time from
    // being stored.
    now += 20 * Engine::DateTime::TicksPerSecond;  // left for an advert: the flag is used up
    m->isAdsLeaveApp = true;
    m->OnApplicationPause(false);
    EXPECT_FALSE(m->isAdsLeaveApp);
    EXPECT_EQ(PlayerPrefs::GetString("LastTimeRefocusShow", ""), "2025-03-01T11:00:00.0000000+01:00");

    // The clock has not moved since the last return. With the flag used up, the same 40 s now
    // count, and 11:00:40 is stored.
    m->OnApplicationPause(false);  // a plain return: the time is stored
    EXPECT_EQ(PlayerPrefs::GetString("LastTimeRefocusShow", ""), "2025-03-01T11:00:40.0000000+01:00");
}

// Text that is no date gives a time 86400 s back, so a broken value does not hold back the refocus
// rule. The key is named in the log.
TEST_F(AdManagerTest, UnreadableRefocusTimeCountsAsADayAgo) {
    PlayerPrefs::SetString("LastTimeRefocusShow", "yesterday-ish");
    TestSupport::LogCapture log;
    AdManager* m = MakeAds();
    double ago = Engine::DateTime::Now().SecondsSince(m->lastTimeRefocusShow);
    EXPECT_NEAR(ago, 86400, 5);
    EXPECT_TRUE(log.Contains("LastTimeRefocusShow"));
}

// The first app-open advert loaded on the very first start is held back, and this is remembered in
// the store. A later start finds the mark and leaves app-open adverts on.
TEST_F(AdManagerTest, FirstAppOpenLoadOfTheFirstStartIsMarkedSkipped) {
    AdsSetting s = TestSetting();
    s.SkipAOAInFirstTimeLogin = true;
    for (bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "first start" : "later start");
        if (!firstStart) {
            // The mark is read before the fixture is taken down and written back afterwards. This
            // imitates a restart in which only this value survives.
            int stored = PlayerPrefs::GetInt(AdManager::IsSkippedAOAKey, 0);
            TearDown();
            SetUp();
            PlayerPrefs::SetInt(AdManager::IsSkippedAOAKey, stored);
        }
        AdManager* m = MakeInitialisedAds(s);
        ads.AppOpen.OnAdLoaded.Invoke("aoa-unit", ads.Info(AdFormat::AppOpen));
        EXPECT_TRUE(m->showFirstOpen);
        // True for the first start and false for the later one, although both run the same steps
        // with the same settings.
        EXPECT_EQ(m->IsAOAOff, firstStart);
        EXPECT_EQ(PlayerPrefs::GetInt(AdManager::IsSkippedAOAKey, 0), 1);
    }
}

}  // namespace
