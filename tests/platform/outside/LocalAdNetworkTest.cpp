// The ad network stand-in: initialisation, loads with latency, fill and failure, shows on the
// overlay with their notifications, banners and their refresh impressions.
#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/outside/OutsideDispatcher.h"
#include "platform/outside/OutsideTestSupport.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

// These tests run LocalAdNetwork on simulated time and check the notifications it sends. Make
// builds a network and subscribes to the events of four formats, each handler adding a short text
// to notes; Initialise then brings the network up and empties that list. A test asks for loads and
// shows, steps frames until the latency or advert length has passed, and compares notes with the
// expected order. The settings leave little to chance, and what is still drawn comes from the
// fixture's seeded generator.
AdFormatBehaviour Certain(float latency, float length) {
    AdFormatBehaviour b;
    // Full fill and no failures mean a load succeeds unless a test changes these rates.
    b.fillRate = 1;
    b.failureRate = 0;
    // With both ends of the range equal, a drawn latency can only be this value, so tests can step
    // to just before and just after it.
    b.latencyMin = b.latencyMax = latency;
    b.length = length;
    // Revenue is still drawn from a range, so tests check its bounds and not an exact amount.
    b.revenueMin = 0.01;
    b.revenueMax = 0.02;
    return b;
}

AdNetworkSettings CertainSettings() {
    AdNetworkSettings s;
    // Initialise runs 0.3 s, just past this latency; raising it above that makes the helper's
    // check fail.
    s.initLatency = 0.25f;
    s.countryCode = "DE";
    s.networks = {"NetA", "NetB"};
    // For a banner the length of 10 s acts as the refresh interval between paid impressions.
    s.banner = Certain(0.5f, 10);
    s.interstitial = Certain(1.0f, 3);
    s.rewarded = Certain(1.0f, 5);
    s.appOpen = Certain(0.5f, 2);
    return s;
}

// An overlay the test closes by hand.
class HeldOverlay : public AdOverlay {
public:
    // Nothing closes the advert until the test calls the stored callback; passing false means it
    // was closed before its end.
    void Show(AdFormat, float seconds, std::function<void(bool)> onClosed) override {
        shownFor = seconds;
        close = std::move(onClosed);
    }
    // Stays at -1 until Show is called.
    float shownFor = -1;
    std::function<void(bool)> close;
};

class LocalAdNetworkTest : public OutsideTest::OutsideFixture {
protected:
    // Without an overlay of its own, a test gets autoClose, which ends the advert after its
    // length. Calling Make again replaces the network and starts with empty notes.
    void Make(AdNetworkSettings s = CertainSettings(), AdOverlay* overlay = nullptr) {
        notes.clear();
        network = std::make_unique<LocalAdNetwork>(std::move(s), overlay ? overlay : &autoClose, random);
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
            auto& e = network->EventsOf(f);
            // The handlers copy this tag because it is a loop variable that is gone by the time
            // they run.
            std::string tag = AdFormatName(f);
            e.OnAdLoaded.Add(
                [this, tag](const std::string& id, const AdInfo&) { Note(tag + " loaded " + id); });
            e.OnAdLoadFailed.Add([this, tag](const std::string& id, const AdError& err) {
                Note(tag + " loadFailed " + AdErrorCodeName(err.code));
            });
            e.OnAdDisplayed.Add([this, tag](const std::string&, const AdInfo&) { Note(tag + " displayed"); });
            e.OnAdDisplayFailed.Add([this, tag](const std::string&, const AdError& err, const AdInfo&) {
                Note(tag + " displayFailed " + AdErrorCodeName(err.code));
            });
            e.OnAdRevenuePaid.Add([this, tag](const std::string&, const AdInfo& info) {
                Note(tag + " revenue");
                // Only the revenue event keeps its AdInfo, so lastInfo describes the latest paid
                // impression.
                lastInfo = info;
            });
            e.OnAdClicked.Add([this, tag](const std::string&, const AdInfo&) { Note(tag + " clicked"); });
            e.OnAdHidden.Add([this, tag](const std::string&, const AdInfo&) { Note(tag + " hidden"); });
            e.OnAdReceivedReward.Add(
                [this, tag](const std::string&, const AdReward&, const AdInfo&) { Note(tag + " reward"); });
        }
    }
    void Initialise() {
        // The key has to be set first; without one, InitializeSdk never leads to an initialised
        // network.
        network->SetSdkKey("acct-secret-123");
        network->InitializeSdk();
        RunFor(0.3f);
        // ASSERT leaves only this helper, not the calling test, which would go on with a network
        // that is not ready.
        ASSERT_TRUE(network->IsInitialized());
        notes.clear();
    }
    void Note(std::string s) { notes.push_back(std::move(s)); }

    // A fixed seed makes each test draw the same numbers on every run.
    RandomGenerator random{7};
    AutoCloseAdOverlay autoClose;
    // Declared after the generator and the overlay it was built with, so it is destroyed before
    // them.
    std::unique_ptr<LocalAdNetwork> network;
    std::vector<std::string> notes;
    AdInfo lastInfo;
};

TEST_F(LocalAdNetworkTest, InitialisesOnlyWithAKeyAndNeverLogsIt) {
    Make();
    // The capture covers both attempts to initialise, so the last check applies to all that was
    // logged on the way.
    TestSupport::LogCapture log;
    network->InitializeSdk();
    RunFor(1);
    EXPECT_FALSE(network->IsInitialized());
    std::string country;
    network->OnSdkInitialized.Add([&](const AdSdkConfiguration& c) { country = c.countryCode; });
    network->SetSdkKey("acct-secret-123");
    network->InitializeSdk();
    EXPECT_FALSE(network->IsInitialized()) << "answered later, not inside the call";
    // 0.2 s is short of the 0.25 s latency, and the further 0.1 s below passes it.
    RunFor(0.2f);
    EXPECT_FALSE(network->IsInitialized());
    RunFor(0.1f);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(country, "DE");
    EXPECT_FALSE(log.Contains("acct-secret-123"));
}

TEST_F(LocalAdNetworkTest, LoadTakesItsLatencyAndIsReadyAfterwards) {
    Make();
    Initialise();
    network->LoadInterstitial("inter");
    network->LoadInterstitial("inter");  // already loading: no second load
    EXPECT_EQ(network->LoadsStarted(AdFormat::Interstitial), 1);
    // 0.95 s falls just short of the 1 s latency; the next 0.1 s brings the total to 1.05 s and
    // the load completes.
    RunFor(0.95f);
    EXPECT_FALSE(network->IsInterstitialReady("inter"));
    EXPECT_TRUE(notes.empty());
    RunFor(0.1f);
    EXPECT_TRUE(network->IsInterstitialReady("inter"));
    EXPECT_EQ(notes, std::vector<std::string>{"INTER loaded inter"});
    network->LoadInterstitial("inter");  // ready: nothing to do
    EXPECT_EQ(network->LoadsStarted(AdFormat::Interstitial), 1);
}

TEST_F(LocalAdNetworkTest, LoadsFailAsTheSettingsSay) {
    struct Case {
        const char* what;
        // Each change is applied to fresh CertainSettings, so a case differs from a successful
        // load in one point only.
        std::function<void(AdNetworkSettings&)> change;
        bool initialise;
        std::string id;
        std::string expected;
    };
    const Case cases[] = {
        {"fail everything", [](AdNetworkSettings& s) { s.failEverything = true; }, true, "u",
         "REWARDED loadFailed NetworkError"},
        {"no fill", [](AdNetworkSettings& s) { s.rewarded.fillRate = 0; }, true, "u",
         "REWARDED loadFailed NoFill"},
        {"network failure", [](AdNetworkSettings& s) { s.rewarded.failureRate = 1; }, true, "u",
         "REWARDED loadFailed NetworkError"},
        {"before initialisation", [](AdNetworkSettings&) {}, false, "u",
         "REWARDED loadFailed SdkNotInitialized"},
        {"no ad unit", [](AdNetworkSettings&) {}, true, "", "REWARDED loadFailed InvalidAdUnitId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is taken down and set up by hand to give each case a fresh engine. The calls
        // stay balanced, since the framework makes the first SetUp and the last TearDown.
        TearDown();
        SetUp();
        AdNetworkSettings s = CertainSettings();
        c.change(s);
        Make(s);
        // Initialise asserts success, so failEverything must spoil the load here and not the
        // initialisation.
        if (c.initialise) Initialise();
        network->LoadRewardedAd(c.id);
        // This outlasts the 1 s latency, so an answer is in whether the failure comes early or
        // only after the full wait.
        RunFor(1.1f);
        // Comparing the whole list also shows that a failed load notifies once and sends no loaded
        // event.
        EXPECT_EQ(notes, std::vector<std::string>{c.expected});
        EXPECT_FALSE(network->IsRewardedAdReady(c.id));
    }
}

TEST_F(LocalAdNetworkTest, RewardedAdvertRunsItsLengthAndRewardsBeforeHiding) {
    Make();
    Initialise();
    network->LoadRewardedAd("rv");
    RunFor(1.1f);
    notes.clear();
    network->ShowRewardedAd("rv", "get_hat");
    // Showing uses the loaded advert up at once, before any frame has run.
    EXPECT_FALSE(network->IsRewardedAdReady("rv"));
    Frame();
    EXPECT_EQ(notes, (std::vector<std::string>{"REWARDED displayed", "REWARDED revenue"}));
    EXPECT_EQ(lastInfo.placement, "get_hat");
    EXPECT_EQ(lastInfo.adFormat, "REWARDED");
    EXPECT_TRUE(lastInfo.networkName == "NetA" || lastInfo.networkName == "NetB");
    EXPECT_GE(lastInfo.revenue, 0.01);
    EXPECT_LE(lastInfo.revenue, 0.02);
    EXPECT_TRUE(network->IsShowingFullscreen());
    // The advert lasts 5 s: after 4.9 s nothing new may arrive, and the next 0.2 s passes its end.
    RunFor(4.9f);
    EXPECT_EQ(notes.size(), 2u);
    RunFor(0.2f);
    // The reward has to come before hidden, so a listener that acts on hidden already knows
    // whether a reward was earned.
    EXPECT_EQ(notes, (std::vector<std::string>{"REWARDED displayed", "REWARDED revenue", "REWARDED reward",
                                               "REWARDED hidden"}));
    EXPECT_FALSE(network->IsShowingFullscreen());
}

TEST_F(LocalAdNetworkTest, ClosingARewardedAdvertEarlyGivesNoReward) {
    HeldOverlay overlay;
    Make(CertainSettings(), &overlay);
    Initialise();
    network->LoadRewardedAd("rv");
    RunFor(1.1f);
    network->ShowRewardedAd("rv", "upgrade");
    Frame();
    // The overlay is told the 5 s length from the rewarded settings.
    EXPECT_EQ(overlay.shownFor, 5.0f);
    notes.clear();
    // The advert ends early, so hidden follows on the next frame without a reward before it.
    overlay.close(false);
    EXPECT_TRUE(notes.empty()) << "even the overlay's answer goes through the queue";
    Frame();
    EXPECT_EQ(notes, std::vector<std::string>{"REWARDED hidden"});
}

TEST_F(LocalAdNetworkTest, ShowingWhatIsNotThereFailsToDisplay) {
    HeldOverlay overlay;
    Make(CertainSettings(), &overlay);
    Initialise();
    // Nothing was loaded, so the show is answered with a display failure, again on the next frame.
    network->ShowInterstitial("inter", "show_full");
    Frame();
    EXPECT_EQ(notes, std::vector<std::string>{"INTER displayFailed FullscreenAdNotReady"});
    network->LoadInterstitial("inter");
    network->LoadAppOpenAd("aoa");
    // Long enough for both loads, which take 1 s and 0.5 s.
    RunFor(1.1f);
    notes.clear();
    network->ShowInterstitial("inter", "show_full");
    // The app open advert is loaded too, but the held overlay keeps the interstitial up, and only
    // one fullscreen advert may show at a time.
    network->ShowAppOpenAd("aoa", "");
    Frame();
    EXPECT_EQ(notes, (std::vector<std::string>{"INTER displayed", "INTER revenue",
                                               "APPOPEN displayFailed FullscreenAdAlreadyShowing"}));
}

TEST_F(LocalAdNetworkTest, ShownBannerPaysAnImpressionPerRefreshUntilHidden) {
    Make();
    Initialise();
    // Creating a banner also starts its load; the loaded note arrives after 0.5 s with no separate
    // call.
    network->CreateBanner("banner", AdBannerPosition::TopCenter);
    network->SetBannerBackgroundColor("banner", Color{1, 1, 1, 0});
    RunFor(0.6f);
    EXPECT_EQ(notes, std::vector<std::string>{"BANNER loaded banner"});
    auto view = network->BannerStateOf("banner");
    // The state is an optional, so this must stop the test before the lines below dereference it.
    ASSERT_TRUE(view.has_value());
    EXPECT_TRUE(view->loaded);
    // A loaded banner stays hidden, and pays nothing, until ShowBanner is called.
    EXPECT_FALSE(view->visible);
    EXPECT_EQ(view->position, AdBannerPosition::TopCenter);
    EXPECT_EQ(view->background.a, 0.0f);
    notes.clear();
    network->ShowBanner("banner");
    Frame();
    EXPECT_EQ(notes, std::vector<std::string>{"BANNER revenue"});
    // The first impression was paid on showing. This step crosses one 10 s refresh and ends well
    // before the second.
    RunFor(10.05f);
    EXPECT_EQ(notes.size(), 2u) << "one more after a refresh interval";
    network->ClickBanner("banner");
    Frame();
    EXPECT_EQ(notes.back(), "BANNER clicked");
    network->HideBanner("banner");
    notes.clear();
    // 25 s would hold two more refreshes, so an empty list shows that hiding stops the payments.
    RunFor(25);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(network->BannerStateOf("unknown").has_value());
}

TEST_F(LocalAdNetworkTest, TheSameSeedGivesTheSameOutcomes) {
    auto run = [this](uint64_t seed) {
        AdNetworkSettings s = CertainSettings();
        s.interstitial.fillRate = 0.5f;
        s.interstitial.latencyMin = 0.1f;
        s.interstitial.latencyMax = 0.9f;
        // Seeding comes before Make and Initialise, so both runs start from the same generator
        // state whatever those steps draw.
        random.Seed(seed);
        Make(s);
        Initialise();
        for (int i = 0; i < 20; ++i) {
            network->LoadInterstitial("inter");
            // One second is more than the longest latency of 0.9 s, so each load has been answered
            // before readiness is checked.
            RunFor(1);
            if (network->IsInterstitialReady("inter")) {
                network->ShowInterstitial("inter", "");
                // Four seconds outlast the 3 s interstitial, so it has closed before the next load
                // begins.
                RunFor(4);
            }
        }
        return notes;
    };
    std::vector<std::string> first = run(11);
    std::vector<std::string> again = run(11);
    EXPECT_EQ(first, again);
    // Both outcomes must occur, or two equal lists would say little. At a fill rate of 0.5, twenty
    // loads with a single outcome would be about a two in a million draw.
    EXPECT_NE(std::count(first.begin(), first.end(), "INTER loadFailed NoFill"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "INTER loaded inter"), 0);
}

TEST_F(LocalAdNetworkTest, SettingsFilesAreCheckedBeforeUse) {
    AdNetworkSettings shipped;
    EXPECT_TRUE(AdNetworkSettings::Load(Paths::DataFile("settings/ads-network.json"), shipped));
    std::string problem;
    EXPECT_TRUE(shipped.Validate(problem)) << problem;

    OutsideTest::TempDir dir;
    // Each entry pairs a file's text with what the log must mention, mostly the path of the field
    // at fault: 1.5 exceeds the limit for a rate, and a minimum of 3 exceeds its maximum of 1.
    const std::pair<const char*, const char*> bad[] = {
        {"{\"interstitial\":{\"fillRate\":1.5}}", "interstitial.fillRate"},
        {"{\"rewarded\":{\"latencyMin\":3,\"latencyMax\":1}}", "rewarded.latencyMin"},
        {"{\"networks\":[]}", "networks"},
        {"{\"initLatency\":\"soon\"}", "initLatency"},
        {"not json", "not usable"},
    };
    for (auto [text, mentioned] : bad) {
        SCOPED_TRACE(text);
        TestSupport::LogCapture log;
        AdNetworkSettings s;
        // A marker value: a refused file must leave the caller's settings as they were.
        s.countryCode = "kept";
        EXPECT_FALSE(AdNetworkSettings::Load(dir.Write("n.json", text), s));
        EXPECT_EQ(s.countryCode, "kept");
        EXPECT_TRUE(log.Contains(mentioned)) << log.Text();
    }
}

TEST_F(LocalAdNetworkTest, TheRunsOverridesReachTheStandIn) {
    OutsideSettings settings;
    settings.adsNetwork = CertainSettings();
    // The network's own settings leave failEverything alone, so finding it set below proves that
    // Configure carried this override across, while "DE" shows that the other values came along.
    settings.adsFailEverything = true;
    OutsideServices::Configure(settings);
    LocalAdNetwork& local = OutsideServices::LocalAds();
    EXPECT_EQ(&OutsideServices::Ads(), &local);
    EXPECT_TRUE(local.Settings().failEverything);
    EXPECT_EQ(local.Settings().countryCode, "DE");
}

}  // namespace
