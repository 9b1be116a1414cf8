#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/outside/Haptics.h"
#include "platform/tween/TweenManager.h"
#include "services/SplashScene.h"
#include "state/GameManager.h"
#include "StateTestSupport.h"

using namespace Engine;

namespace {
class GameManagerTest : public TestSupport::StateTest {
protected:
    std::vector<std::string> loaded;
    void SetUp() override {
        StateTest::SetUp();
        SceneManager::AddResolver([this](const std::string& name, Scene&) {
            loaded.push_back(name);
            return true;
        });
    }
    GameManager* MakeManagers() {
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        dataObject->AddComponent<DataManager>()->needDontDestroy = true;
        dataObject->SetActive(true);
        auto* go = GameObject::Create("GameManager", nullptr, false);
        auto* gm = go->AddComponent<GameManager>();
        gm->needDontDestroy = true;
        go->SetActive(true);
        return gm;
    }
};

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
    EXPECT_EQ(GameManager::Ins()->MapsStarted(), 1);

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
    TweenManager::Instance().Float(0, 1, 5.0f, [](float) {}).OnComplete([&] { completed = true; });
    Frame();
    gm->LoadMap(0);
    RunFor(6.0f);
    EXPECT_FALSE(completed);
}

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
    Haptics::SetCurrent(nullptr);
}
