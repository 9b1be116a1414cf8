/*
 * Runs the game's start and map loading against simulated adverts, recording the scenes asked for
 * instead of loading real ones. MakeManagers brings up the services, screens, player data and game
 * manager in that order; a test then calls LoadMap or GoToMap and moves simulated time with Frames
 * and RunFor. Loading a map shows the loading screen, loads the scene, then waits for an app-open
 * advert to close or for 15 seconds to pass before play starts. MapsStarted counts the maps that
 * got that far, so it separates a loaded scene from a playable one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StateTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/outside/Haptics.h"
#include "platform/outside/OutsideServices.h"
#include "platform/tween/TweenManager.h"
#include "services/ServicesSetup.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/SplashScene.h"
#include "ui/GuiTemplates.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/LoadingGUI.h"

using namespace Engine;

namespace {
// Keeps the names of requested scenes in order. The list belongs to the fixture, not the engine,
// so it survives a runtime reset inside a test.
class GameManagerTest : public TestSupport::StateTest {
protected:
    std::vector<std::string> loaded;
    void SetUp() override {
        StateTest::SetUp();
        // Returning true reports the scene as found, so any map name loads with no content behind
        // it.
        SceneManager::AddResolver([this](const std::string& name, Scene&) {
            loaded.push_back(name);
            return true;
        });
        // The usual setup has an advert ready after one second. A test that needs other timing
        // configures again before MakeManagers, so the managers start with the new settings.
        ConfigureAds(false, 1.0f);
    }
    void TearDown() override {
        StateTest::TearDown();
        OutsideServices::Reset();
        Log::SetEnabled(true);
    }
    // An ad network whose app-open advert is ready `appOpenAfter` seconds after start (or never).
    static void ConfigureAds(bool failEverything, float appOpenAfter) {
        OutsideSettings s;
        AdNetworkSettings ads;
        ads.initLatency = 0.5f;
        ads.failEverything = failEverything;
        // The advert's own latency is what remains after the network has started: 3.0 - 0.5 = 2.5
        // for an advert at three seconds. Equal minimum and maximum leave no random spread, so the
        // timings can be asserted.
        ads.appOpen.latencyMin = ads.appOpen.latencyMax = appOpenAfter - ads.initLatency;
        ads.appOpen.length = 2.0f;
        s.adsNetwork = ads;
        s.analyticsFile = "";
        OutsideServices::Configure(s);
    }
    GameManager* MakeManagers() {
        PlayerPrefs::SetInt("IsSkippedAOA", 1);  // not a first start: app-open adverts may show
        API::CreateServiceManagers();
        GuiTemplates::RegisterAll();
        auto* guiObject = GameObject::Create("GUIController", nullptr, false);
        guiObject->AddComponent<GUIController>()->needDontDestroy = true;
        guiObject->SetActive(true);
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        dataObject->AddComponent<DataManager>()->needDontDestroy = true;
        dataObject->SetActive(true);
        // Revealed last, so the screen controller and the player data already exist when the game
        // manager starts.
        auto* go = GameObject::Create("GameManager", nullptr, false);
        auto* gm = go->AddComponent<GameManager>();
        gm->needDontDestroy = true;
        go->SetActive(true);
        return gm;
    }
};

// Counts impulses instead of reaching a device.
struct CountingHaptics : Haptics {
    int impulses = 0;
    void HeavyImpulse() override { ++impulses; }
};
}  // namespace

TEST_F(GameManagerTest, SplashLoadsTheStoredMapAndLoadMapIsRememberedAcrossRestarts) {
    MakeManagers();
    GameObject::Create("Splash")->AddComponent<SplashScene>();
    Frames(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Map 0"}));

    // Loading a map also stores it as the current one, which is what the splash scene reads after
    // the restart.
    GameManager::Ins()->LoadMap(2);
    Frames(3);
    EXPECT_EQ(loaded.back(), "Map 2");

    // A restart: a fresh engine over the same store starts on map 2.
    Runtime::Get().Reset();
    InstallEngineSystems();
    SceneManager::AddResolver([this](const std::string& name, Scene&) {
        loaded.push_back(name);
        return true;
    });
    MakeManagers();
    GameObject::Create("Splash")->AddComponent<SplashScene>();
    Frames(3);
    EXPECT_EQ(loaded.back(), "Map 2");
}

TEST_F(GameManagerTest, LoadingAMapKillsTheOldMapsTweensWithoutCompletingThem) {
    GameManager* gm = MakeManagers();
    bool completed = false;
    // The tween lasts 5 seconds and the test runs for 6, so it would report completion if it
    // survived the load. A kill that completed its tweens would set the flag as well.
    TweenManager::Instance().Float(0, 1, 5.0f, [](float) {}).OnComplete([&] { completed = true; });
    Frame();
    gm->LoadMap(0);
    RunFor(6.0f);
    EXPECT_FALSE(completed);
}

// The player's switch and the device's switch are separate keys, and an impulse needs both at 1.
// All four combinations are tried.
TEST_F(GameManagerTest, VibrateNeedsBothSwitches) {
    GameManager* gm = MakeManagers();
    CountingHaptics haptics;
    Haptics::SetCurrent(&haptics);
    struct Case {
        int playerFlag;  // "IS_ON_VIBRATE"
        int deviceFlag;  // "CAN_VIBRATE"
        int impulses;
    } cases[] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        haptics.impulses = 0;
        PlayerPrefs::SetInt("IS_ON_VIBRATE", c.playerFlag);
        PlayerPrefs::SetInt("CAN_VIBRATE", c.deviceFlag);
        gm->Vibrate();
        EXPECT_EQ(haptics.impulses, c.impulses) << c.playerFlag << c.deviceFlag;
    }
    // The haptics object lives on this test's stack, so it must be taken out of use before the
    // test returns.
    Haptics::SetCurrent(nullptr);
}

TEST_F(GameManagerTest, WithNoAppOpenAdvertPlayStartsFifteenSecondsAfterTheSceneIsReady) {
    ConfigureAds(true, 1.0f);
    GameManager* gm = MakeManagers();
    gm->LoadMap(0);
    Frames(2);  // the scene is built and reports done
    ASSERT_EQ(loaded.size(), 1u);
    // With every advert failing, only the timeout can start play. After 14.5 of 15 seconds the
    // wait is about 97% done, so the bar is above 0.9 but not full; one more second passes the
    // limit.
    RunFor(14.5f);
    EXPECT_EQ(gm->MapsStarted(), 0);
    EXPECT_GT(gm->LoadingProgress(), 0.9f);
    LoadingGUI* loading = LoadingGUI::Ins();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_TRUE(loading->loadingBar->activeSelf());
    EXPECT_GT(loading->loadingBarFill->fillAmount, 0.9f);
    EXPECT_LT(loading->loadingBarFill->fillAmount, 1.0f);
    RunFor(1.0f);
    EXPECT_EQ(gm->MapsStarted(), 1);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(loading->loadingBar->activeSelf());
}

TEST_F(GameManagerTest, TheLoadingScreenCoversTheLoadAndItsBarStartsOnceTheSceneIsReady) {
    ConfigureAds(true, 1.0f);
    GameManager* gm = MakeManagers();
    gm->LoadMap(0);
    // Shown before the scene starts loading, through the controller, bar still hidden.
    BaseGUI* screen = GUIController::Ins()->listGuis["LoadingGUI"].Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(LoadingGUI::Ins(), screen);
    EXPECT_FALSE(LoadingGUI::Ins()->loadingBar->activeSelf());
    Frames(3);
    EXPECT_TRUE(LoadingGUI::Ins()->loadingBar->activeSelf());
    RunFor(7.5f);
    // The bar may trail the manager's progress slightly, hence the tolerance of 0.05 around the
    // middle of the wait.
    EXPECT_NEAR(LoadingGUI::Ins()->loadingBarFill->fillAmount, gm->LoadingProgress(), 0.05f);

    // A second map load brings the same screen back.
    RunFor(8.0f);
    ASSERT_EQ(gm->MapsStarted(), 1);
    gm->LoadMap(1);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    // Still one child under the controller: the hidden screen was shown again rather than created
    // anew.
    EXPECT_EQ(GUIController::Ins()->transform()->childCount(), 1);
}

TEST_F(GameManagerTest, AnAppOpenAdvertReadyAtThreeSecondsIsShownAndPlayStartsSoonAfterItCloses) {
    ConfigureAds(false, 3.0f);
    GameManager* gm = MakeManagers();
    gm->LoadMap(0);
    // The advert opens at 3 seconds and closes at about 5. At 3.4 it covers the game, and play
    // must not start beneath it.
    RunFor(3.4f);  // the advert is ready and showing (it runs 2 s)
    EXPECT_EQ(gm->MapsStarted(), 0);
    EXPECT_LT(LoadingGUI::Ins()->loadingBarFill->fillAmount, 0.5f);
    // Time is now 5.9 seconds; closing at 5 plus 0.3 for the bar gives about 5.3, so play has
    // begun.
    RunFor(2.5f);  // closed, then the bar completes in 0.3 s
    EXPECT_EQ(gm->MapsStarted(), 1);
    EXPECT_FALSE(LoadingGUI::Ins()->gameObject()->activeSelf());
    // Runs well past the moment when the timeout would have fired; a timer left alive would start
    // the map twice.
    RunFor(15.0f);
    EXPECT_EQ(gm->MapsStarted(), 1) << "the 15 s timeout must not fire after the advert";
}

TEST_F(GameManagerTest, GoToMapLoadsOnlyAnUnlockedMapWithAFileAndNeverDuringALoad) {
    ConfigureAds(true, 1.0f);
    GameManager* gm = MakeManagers();
    // Four maps in the catalogue; the shipped data folder has files for maps 0 to 2 only.
    DataManager::Ins()->mapUpgradeDatas.resize(4);
    gm->LoadMap(0);
    RunFor(16.0f);
    ASSERT_EQ(gm->MapsStarted(), 1);
    ASSERT_FALSE(gm->IsLoading());
    // Map 3 is unlocked so that its refusal comes from the missing file and not from the lock.
    DataManager::Ins()->UnlockMap(3);

    struct Case {
        int map;
        const char* refusal;
    } refused[] = {{1, "is still locked"},
                   {3, "has no map file"},
                   {4, "is not a map of the game"},
                   {-1, "is not a map of the game"},
                   {0, "is the map being played"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.map);
        ASSERT_NE(gm->GoToMapRefusal(c.map), nullptr);
        EXPECT_STREQ(gm->GoToMapRefusal(c.map), c.refusal);
        EXPECT_FALSE(gm->GoToMap(c.map));
    }
    Frames(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Map 0"}));
    EXPECT_EQ(gm->CurrentMapIndex(), 0);

    DataManager::Ins()->UnlockMap(1);
    EXPECT_TRUE(gm->GoToMap(1));
    // The new map is saved as soon as the move is accepted, before its scene has finished loading.
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_MAP", -1), 1);
    // A second press while the first load runs starts nothing.
    EXPECT_STREQ(gm->GoToMapRefusal(0), "must wait: a map is still loading");
    EXPECT_FALSE(gm->GoToMap(0));
    RunFor(16.0f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Map 0", "Map 1"}));
    EXPECT_EQ(gm->MapsStarted(), 2);

    // Back to map 0, which is always open.
    EXPECT_TRUE(gm->GoToMap(0));
    Frames(3);
    EXPECT_EQ(loaded.back(), "Map 0");
    EXPECT_EQ(gm->CurrentMapIndex(), 0);
}
