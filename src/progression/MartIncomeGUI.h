#pragma once
// The mart income screen ("GUI/MartIncomeGUI"): one row per map with its progress, the idle income
// it pays (2 coins per zone bought), a mark on the map being played and a Go button to any other
// unlocked map. A map's income can be collected once every two hours of the device clock; the
// extra button pays half as much again after a rewarded advert ("extra_mart_income") watched to
// the end (at once with no ad manager). The wait is stored as the time of the last collection, so
// it passes while the game is closed; the countdown on screen runs in real time.
//
// Rows are made once, when the screen is first opened, and live as long as the screen.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Timer.h"
#include "ui/framework/BaseGUI.h"

class MartIncomItemUI : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::UI::Text> progressText, rewardText;
    Engine::Ref<Engine::UI::Image> progressImage;  // filled to the map's progress
    Engine::Ref<Timer> collectTimer;
    Engine::Ref<Engine::GameObject> hereGroup, countDownGroup, collectGroup;
    Engine::Ref<Engine::UI::Button> goButton, collectButton, collectExtraButton;
    Engine::Ref<Engine::GameObject> LockedGroup, UnlockedGroup;

    // Raised by the Go button with the row's map.
    Engine::Event<int> OnGoToMapEvent;
    int reward = 0;
    int currentMapIndex = 0;

    // Sets the map, refreshes the row and starts the countdown when the map's wait is not over.
    void SetUp(int mapIndex);
    // Redraws the row from the store: locked or not, reward, progress, current map, buttons.
    void ResetInfor();
    // Shows the countdown of `seconds`; the collect buttons come back when it ends.
    void CountDown(int seconds);

    // "Mart 1 - 30% complete": the map's number from 1 and its progress rounded to a tenth of a
    // percent (halves to even), without trailing zeros.
    static std::string ProgressText(int mapIndex, float fraction);

    void OnGoButton();
    void OnCollectButton();
    void OnCollectExtraButton();

    void Awake() override;

private:
    // The collect buttons are up (no countdown running).
    bool IsAvailable() const;
    void Grant(int coins);
    bool wired = false;
};

class MartIncomeGUI : public BaseGUI {
public:
    // Authored.
    const Engine::Template* itemTemplate = nullptr;  // a MartIncomItemUI row
    Engine::Ref<Engine::Transform> itemParent;
    std::vector<Engine::Ref<Engine::UI::Button>> closeButtons;

    // Run time.
    std::vector<Engine::Ref<MartIncomItemUI>> spawnedItems;

    // Wires the close buttons and makes one row per map of the data store.
    void SetUp() override;
    // The base open, then every row redrawn (running countdowns go on).
    void Open(std::vector<std::any> initParams = {}, std::function<void()> finish = {}) override;
    void OnClickCloseButton();
    // Closes the screen, then travels to the map (GameManager::GoToMap says whether it may).
    void OnGoToMap(int mapIndex);
    void OnDestroy() override;
};
