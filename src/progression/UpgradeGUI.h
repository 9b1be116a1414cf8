#pragma once
// The upgrade screen ("GUI/UpgradesGUI"), opened from the HUD's upgrade button. A strip of tabs
// (the map's upgrade lists, one per tab) over a column of rows: each row shows one upgrade with its
// owner, its name and next level, and either the price with the button that pays it (coins or a
// rewarded advert), the max badge at the last level, or "?????" under a cover while no upgrader of
// it has ever started in the mart. After a purchase the panel hides for timeShowUpgrade seconds of
// real time, so the player watches the camera visit the upgraded object, then the list is back.
//
// Rows are created from upgradeItemTemplate as the longest list needs them and never destroyed.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/ItemData.h"
#include "ui/framework/BaseGUI.h"

namespace Engine::UI {
struct Sprite;
}

// One button of the tab strip.
class UpgradeTab : public Engine::Behaviour {
public:
    // Authored.
    const Engine::UI::Sprite* bgSprite = nullptr;      // the screen's background for this tab
    const Engine::UI::Sprite* itemBGSprite = nullptr;  // the rows' background
    Engine::Color bgColor = Engine::Color::white();    // tints of the two (plain shapes without sprites)
    Engine::Color itemBGColor = Engine::Color::white();
    Engine::Ref<Engine::UI::Image> highlight;  // drawn while the tab's list is shown; may be absent

    Engine::Event<UpgradeTab*> OnSelectTab;
    bool isSelected = false;

    const Engine::UI::Sprite* BGSprite() const { return bgSprite; }
    const Engine::UI::Sprite* ItemBGSprite() const { return itemBGSprite; }
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    void Deselect() { isSelected = false; }
    // Shows or hides the highlight (the list shown is this tab's).
    void ShowAsCurrent(bool current);

    // Nothing when already selected; otherwise selected, and OnSelectTab is raised.
    void OnClick();
    // Wires the click of the button on the same object.
    void Awake() override;

private:
    int index = 0;
};

// One row of the screen.
class UpgradeItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> bgImage, iconImage;
    Engine::Ref<Engine::UI::Text> ownerText, nameText, upgradePriceText;
    Engine::Ref<Engine::UI::Button> adsUpgradeButton, coinUpgradeButton;
    Engine::Ref<Engine::GameObject> maxObject;    // the badge at the last level
    Engine::Ref<Engine::GameObject> lockedGroup;  // the cover while the upgrade is locked
    Engine::Color itemBGColor = Engine::Color::white();

    std::shared_ptr<UpgradeData> currentData;
    // Raised after a level was bought.
    Engine::Event<> OnUpgrade;

    void SetUp(std::shared_ptr<UpgradeData> data);
    // Redraws the row from its data's stored level and unlock flag.
    void ResetStates();
    void SetBG(const Engine::UI::Sprite* sprite);

    // The buy rules: coins through the data store (a shortfall raises its money warning), or a
    // rewarded advert ("upgrade") that grants the level only on success (at once without an ad
    // manager). Neither buys past the last level.
    void UpgradeByCoin();
    void UpgradeByAds();

    // Wires the two buttons.
    void Start() override;

private:
    void Upgrade();
    bool wired = false;
};

class UpgradeGUI : public BaseGUI {
public:
    static constexpr const char* kTweenId = "UPGRADE_GUI";

    // Authored.
    Engine::Ref<Engine::GameObject> mainPopup;  // the panel holding tabs and rows
    float timeShowUpgrade = 1.6f;               // real seconds the panel hides after a purchase
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Button> ExitButton;
    Engine::Ref<Engine::Transform> upgradeItemsParent;
    const Engine::Template* upgradeItemTemplate = nullptr;
    std::vector<Engine::Ref<UpgradeTab>> tabs;
    Engine::AudioClipPtr upgradeAudio;

    // Run time.
    std::vector<Engine::Ref<UpgradeItem>> upgradeItems;
    Engine::Ref<UpgradeTab> selectedTab;

    // The base open, then the first tab's list.
    void Open(std::vector<std::any> initParams = {}, std::function<void()> finish = {}) override;
    void OnSelectedTab(UpgradeTab* tab);
    void SetUpList(const std::vector<std::shared_ptr<UpgradeData>>& datas);
    // After any row's purchase: the sound, and the panel away for timeShowUpgrade seconds.
    void OnUpgrade();

    // The exit button closes the screen; the tabs are numbered and listened to.
    void Start() override;
    void OnDestroy() override;

private:
    bool started = false;
};
