// The debug panel of --dev runs: absent without the switch, and each button answers as labelled
// and reaches its service (the ad network, the analytics file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/outside/OutsideServices.h"
#include "services/AdManager.h"
#include "state/GameManager.h"
#include "support/TempDir.h"
#include "ui/TestPanelController.h"

using namespace Aisles;
namespace fs = std::filesystem;

namespace {

Options Headless(const fs::path& saveDir, bool dev) {
    Options o;
    o.headless = true;
    o.dev = dev;
    o.saveDir = saveDir.string();
    o.logLevel = "warn";
    return o;
}

struct DevRun {
    explicit DevRun(Options o) : game(std::move(o)) {
        std::string error;
        EXPECT_TRUE(game.Start(error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Tick(1.0f / 60, t += 1.0 / 60);
    }
    // Until the map plays (the loading screen is gone), at most a minute.
    void UntilPlaying() {
        for (int i = 0; i < 3600 && GameManager::Ins()->MapsStarted() == 0; ++i) Frames(1);
    }
    Game game;
    double t = 0;
};

int CountInFile(const fs::path& file, const std::string& what) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(TestPanel, ExistsOnlyWithDev) {
    for (bool dev : {false, true}) {
        TempDir dir;
        DevRun run(Headless(dir.path, dev));
        run.UntilPlaying();
        EXPECT_EQ(Engine::Runtime::Get().FindObjectOfType<TestPanelController>() != nullptr, dev) << dev;
        run.Frames(60);  // it lives across the map's start
        EXPECT_EQ(Engine::Runtime::Get().FindObjectOfType<TestPanelController>() != nullptr, dev) << dev;
    }
}

TEST(TestPanel, EachButtonAnswersAsLabelledAndReachesItsService) {
    TempDir dir;
    DevRun run(Headless(dir.path, true));
    // No rewarded advert or interstitial will ever be there, so both answer at once.
    Engine::LocalAdNetwork& network = Engine::OutsideServices::LocalAds();
    Engine::AdFormatBehaviour none = network.Settings().rewarded;
    none.fillRate = 0;
    network.SetBehaviour(Engine::AdFormat::Rewarded, none);
    none = network.Settings().interstitial;
    none.fillRate = 0;
    network.SetBehaviour(Engine::AdFormat::Interstitial, none);
    run.UntilPlaying();
    run.Frames(600);  // the analytics service starts once the remote settings are in
    TestPanelController* panel = Engine::Runtime::Get().FindObjectOfType<TestPanelController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->RemoteText->text(), "FetchComplete");

    const fs::path analytics = dir.path / "analytics.jsonl";
    struct Case {
        const char* button;
        Engine::Ref<Engine::UI::Button> TestPanelController::*field;
        Engine::Ref<Engine::UI::Text> TestPanelController::*text;
        const char* atOnce;      // what the panel says when the press returns
        const char* afterwards;  // the service's answer a few frames later
        const char* event;       // an analytics event it sends, or null
    } cases[] = {
        {"ShowBanner", &TestPanelController::ShowBanner, &TestPanelController::AdsText, "Click Show Banner",
         "Click Show Banner", nullptr},
        {"HideBanner", &TestPanelController::HideBanner, &TestPanelController::AdsText, "Click Hide Banner",
         "Click Hide Banner", nullptr},
        {"ShowFull", &TestPanelController::ShowFull, &TestPanelController::AdsText, "Click Show Full",
         "Show Full Close", "show_interstitial_ads"},
        {"ShowReward", &TestPanelController::ShowReward, &TestPanelController::AdsText,
         "Show Reward Fail Or Close", "Show Reward Fail Or Close", "show_rewarded_ads"},
        {"ShowFullReward", &TestPanelController::ShowFullReward, &TestPanelController::AdsText,
         "Click Show Full Reward", "Click Show Full Reward", nullptr},
        {"LogStartLevel", &TestPanelController::LogStartLevel, &TestPanelController::LogText,
         "Log Start Level Event", "Log Start Level Event", "level_test_start"},
        {"LogEndLevel", &TestPanelController::LogEndLevel, &TestPanelController::LogText,
         "Log End Level Event", "Log End Level Event", "level_test_complete"},
        {"LogUseItem", &TestPanelController::LogUseItem, &TestPanelController::LogText, "Log Use Item Event",
         "Log Use Item Event", "use_test_level_test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int eventsBefore = c.event ? CountInFile(analytics, c.event) : 0;
        const float pressedAt = Engine::Time::time();
        (panel->*c.field)->onClick.Invoke();
        if (c.field == &TestPanelController::LogStartLevel) EXPECT_EQ(panel->levelStartTime, pressedAt);
        EXPECT_EQ((panel->*c.text)->text(), c.atOnce);
        run.Frames(10);
        EXPECT_EQ((panel->*c.text)->text(), c.afterwards);
        if (c.event) EXPECT_EQ(CountInFile(analytics, c.event), eventsBefore + 1);
    }
    // The banner shown at the map's start is down after Hide Banner.
    API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
    ASSERT_NE(ads, nullptr);
    auto banner = network.BannerStateOf(ads->curSetting.BANNER_ID_MEDIATOR);
    ASSERT_TRUE(banner.has_value());
    EXPECT_FALSE(banner->visible);
}

}  // namespace
