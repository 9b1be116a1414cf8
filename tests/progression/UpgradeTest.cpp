/*
 * Follows an upgrade from its stored level to its effects. The level lives in the preferences
 * under the upgrade's ID; rows show it and sell the next one, and upgraders turn it into a machine
 * time, a speed or a capacity. Buying or setting a level raises an event that the upgraders of the
 * same ID answer at once, with an effect and a camera visit, whereas the level found at start is
 * applied quietly in their first frame. The last test covers the screen that hands upgrades to a
 * pool of rows, tab by tab.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bots/BotMover.h"
#include "characters/CameraController.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/Player.h"
#include "characters/PlayerMover.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "progression/UpgradeGUI.h"
#include "progression/Upgrader.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "stations/ManufacturingMachine.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Entry n of levels is the price and payment for going from level n to n + 1, so the number of
// entries is also the highest level. The name and owner are the same for all upgrades made here,
// which leaves the id to tell them apart.
std::shared_ptr<UpgradeData> MakeUpgrade(const std::string& id, std::vector<UpgradeLevel> levels) {
    auto u = std::make_shared<UpgradeData>();
    u->ID = id;
    u->Name = "Walk";
    u->OwnerName = "Player";
    u->UpgradeLevelDatas = std::move(levels);
    return u;
}

// One map with one upgrade, plus the camera rig and player that an upgrader's camera visit needs
// to leave from and return to.
class UpgradeTest : public TestSupport::EngineTest {
protected:
    static constexpr float kBlend = 1.0f;

    void SetUp() override {
        EngineTest::SetUp();
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        data = dataObject->AddComponent<DataManager>();
        // Level 0 to 1 costs 30 coins, 1 to 2 costs 60, and 2 to 3 is paid by an advert. Level 3
        // is the maximum.
        speed = MakeUpgrade("up_speed",
                            {{30, UpgradeType::Coin}, {60, UpgradeType::Coin}, {0, UpgradeType::WatchAds}});
        MapUpgradeDatas map;
        // The nesting is map, then list, then upgrade; the screen test shows that each list is one
        // tab.
        map.Datas = {ListUpgradeDatas{{speed}}};
        data->mapUpgradeDatas = {map};
        // Activated only now, so that the store starts with its maps already in place.
        dataObject->SetActive(true);
        GameObject::Create("GameManager")->AddComponent<GameManager>();

        GameObject* rig = GameObject::Create("Main Camera", nullptr, false);
        brain = rig->AddComponent<CameraBrain>();
        brain->defaultBlendTime = kBlend;
        rig->AddComponent<Camera>();
        cameras = rig->AddComponent<CameraController>();
        for (const char* name : {"Player Camera", "Visit Camera"})
            cameras->cameras.emplace_back(GameObject::Create(name)->AddComponent<VirtualCamera>());
        cameras->mainCamera = brain;
        rig->SetActive(true);

        GameObject* playerObject = GameObject::Create("Player", nullptr, false);
        player = playerObject->AddComponent<Player>();
        player->cameraFollowPosition =
            GameObject::Create("CameraFollow", playerObject->transform())->transform();
        playerObject->SetActive(true);
        Frame();
    }
    // These events are static. Handlers left on them would outlive the objects and local counters
    // they refer to.
    void TearDown() override {
        UpgradeData::OnUpgrade.Clear();
        DataManager::OnWarningMoneyEvent.Clear();
        EngineTest::TearDown();
    }

    // A row with every widget, showing `data`.
    UpgradeItem* MakeRow(std::shared_ptr<UpgradeData> upgrade) {
        // The row is built inactive and given its widgets first; SetUp comes last because it fills
        // those widgets from the upgrade.
        GameObject* go = GameObject::Create("Row", nullptr, false);
        auto* row = go->AddComponent<UpgradeItem>();
        auto child = [go](const char* name) { return GameObject::Create(name, go->transform()); };
        row->bgImage = go->AddComponent<UI::Image>();
        row->iconImage = child("Icon")->AddComponent<UI::Image>();
        row->ownerText = child("Owner")->AddComponent<UI::Text>();
        row->nameText = child("Name")->AddComponent<UI::Text>();
        row->upgradePriceText = child("Price")->AddComponent<UI::Text>();
        row->coinUpgradeButton = child("Coin")->AddComponent<UI::Button>();
        row->adsUpgradeButton = child("Ads")->AddComponent<UI::Button>();
        row->maxObject = child("Max");
        row->lockedGroup = child("Locked");
        go->SetActive(true);
        row->SetUp(std::move(upgrade));
        return row;
    }

    // Makes any kind of upgrader for its target. The level is not applied here but in the
    // upgrader's first frame, so a caller has to run Frame() before reading the result.
    template <class U, class T>
    U* MakeUpgrader(T* target, std::shared_ptr<UpgradeData> upgrade, const char* name = "Upgrader") {
        GameObject* go = GameObject::Create(name, nullptr, false);
        auto* u = go->AddComponent<U>();
        // The kinds keep their target in differently named fields. Being decided at compile time,
        // the branches not taken need not compile for U; a new kind with another field name needs
        // a branch here, or it falls through to mover.
        if constexpr (std::is_same_v<U, MachineSpeedUpgrader> || std::is_same_v<U, MachineCapcityUpgrader>)
            u->machine = target;
        else if constexpr (std::is_same_v<U, CollectorCapacityUpgrader>)
            u->collector = target;
        else
            u->mover = target;
        u->upgradeData = std::move(upgrade);
        // The camera visits the upgrader's own transform, so during a visit the camera follows
        // something other than the player's point.
        u->upgradeCFT = go->transform();
        u->effect = GameObject::Create("Effect", go->transform());
        go->SetActive(true);
        return u;
    }

    // The times are indexed by level: 4 s at level 0, 3 s at level 1 and 2 s at level 2. Starting
    // at 4 makes any applied level above zero visible.
    ManufacturingMachine* MakeMachine(const char* name) {
        GameObject* go = GameObject::Create(name, nullptr, false);
        auto* m = go->AddComponent<ManufacturingMachine>();
        m->manuTimes = {4, 3, 2};
        m->timeManufacture = 4;
        go->SetActive(true);
        return m;
    }

    DataManager* data = nullptr;
    std::shared_ptr<UpgradeData> speed;
    CameraBrain* brain = nullptr;
    CameraController* cameras = nullptr;
    Player* player = nullptr;
};

// One state of a row: the stored level and lock going in, then the texts and the widgets that must
// be visible.
struct RowCase {
    const char* label;
    int level;
    bool unlocked;
    const char* name;
    const char* price;  // null: not checked
    bool coin, ads, max, locked;
};

// The number shown is the stored level plus one, so level 0 reads Lv1 and the maximum, 3, reads
// Lv4. In each case exactly one of the coin button, advert button, maximum mark and lock is
// visible.
TEST_F(UpgradeTest, RowShowsNameLevelPriceAndTheButtonOfItsPayment) {
    const RowCase cases[] = {
        {"level 0: the first coin price", 0, true, "Walk - Lv1", "30", true, false, false, false},
        {"level 1: the second coin price", 1, true, "Walk - Lv2", "60", true, false, false, false},
        {"level 2: paid by an advert, price text still written", 2, true, "Walk - Lv3", "0", false, true,
         false, false},
        {"level 3: the maximum", 3, true, "Walk - Lv4", nullptr, false, false, true, false},
        {"locked: no name, no button", 0, false, "?????", nullptr, false, false, false, true},
    };
    UpgradeItem* row = MakeRow(speed);
    for (const RowCase& c : cases) {
        // The level is written straight to the preferences, which tells nobody, so the row has to
        // be refreshed by hand below.
        PlayerPrefs::SetInt("UPGRADE_LEVELup_speed", c.level);
        speed->SetIsUnlocked(c.unlocked);
        row->ResetStates();
        EXPECT_EQ(row->nameText->text(), c.name) << c.label;
        EXPECT_EQ(row->ownerText->text(), c.unlocked ? "Player" : "?????") << c.label;
        if (c.price) EXPECT_EQ(row->upgradePriceText->text(), c.price) << c.label;
        EXPECT_EQ(row->coinUpgradeButton->gameObject()->activeSelf(), c.coin) << c.label;
        EXPECT_EQ(row->adsUpgradeButton->gameObject()->activeSelf(), c.ads) << c.label;
        EXPECT_EQ(row->maxObject->activeSelf(), c.max) << c.label;
        EXPECT_EQ(row->lockedGroup->activeSelf(), c.locked) << c.label;
        // A locked upgrade shows its icon as a black silhouette, in keeping with its hidden name.
        EXPECT_EQ(row->iconImage->color, c.unlocked ? Color::white() : Color::black()) << c.label;
    }
}

// From 40 coins the first level takes 30, which are also booked as spent in map 0. The 10 left
// cannot pay the 60 for the second, so that attempt raises the warning and neither the level nor
// the row's own event moves.
TEST_F(UpgradeTest, CoinsBuyALevelOrTheStoreWarnsAndNothingChanges) {
    speed->SetIsUnlocked(true);
    UpgradeItem* row = MakeRow(speed);
    int warnings = 0, bought = 0;
    DataManager::OnWarningMoneyEvent.Add([&] { ++warnings; });
    row->OnUpgrade.Add([&] { ++bought; });
    PlayerPrefs::SetInt("COIN", 40);

    row->UpgradeByCoin();
    EXPECT_EQ(speed->Level(), 1);
    EXPECT_EQ(data->Coin(), 10);
    EXPECT_EQ(data->GetCoinUsedInMap(0), 30);
    EXPECT_EQ(row->nameText->text(), "Walk - Lv2");
    EXPECT_EQ(bought, 1);

    row->UpgradeByCoin();  // 60 wanted, 10 held
    EXPECT_EQ(speed->Level(), 1);
    EXPECT_EQ(data->Coin(), 10);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(bought, 1);

    // The advert level, without an ad manager, is granted at once; past the last level nothing.
    PlayerPrefs::SetInt("UPGRADE_LEVELup_speed", 2);
    row->UpgradeByAds();
    EXPECT_EQ(speed->Level(), 3);
    // Level 3 equals the number of entries, so there is no next price to look up. Both ways of
    // paying must stop here, and bought stays at 2: one by coins and one by advert.
    row->UpgradeByAds();
    row->UpgradeByCoin();
    EXPECT_EQ(speed->Level(), 3);
    EXPECT_EQ(bought, 2);
}

// Covers both ways a level reaches a machine: read from the store in the upgrader's first frame,
// and announced later by SetLevel. A and B share one upgrade; the press has another and must stay
// out of it.
TEST_F(UpgradeTest, UpgradersApplyTheStoredLevelAtStartAndEveryLevelBoughtAfter) {
    PlayerPrefs::SetInt("UPGRADE_LEVELup_speed", 1);
    ManufacturingMachine* a = MakeMachine("JuicerA");
    ManufacturingMachine* b = MakeMachine("JuicerB");
    auto* ua = MakeUpgrader<MachineSpeedUpgrader>(a, speed, "UpA");
    MakeUpgrader<MachineSpeedUpgrader>(b, speed, "UpB");
    auto other = MakeUpgrade("up_other", {{10, UpgradeType::Coin}});
    ManufacturingMachine* c = MakeMachine("Press");
    MakeUpgrader<MachineSpeedUpgrader>(c, other);
    // Creating and activating the upgraders has not unlocked the upgrade yet; their first frame
    // does, together with applying stored level 1, which is 3 s.
    EXPECT_FALSE(speed->IsUnlocked());
    Frame();  // their first frame
    EXPECT_TRUE(speed->IsUnlocked());
    EXPECT_FLOAT_EQ(a->timeManufacture, 3);
    EXPECT_FLOAT_EQ(b->timeManufacture, 3);
    // Applying a stored level is no purchase, so it plays no effect.
    EXPECT_FALSE(ua->effect->activeSelf());

    speed->SetLevel(2);  // every upgrader of the ID applies it at once; the other upgrade's do not
    EXPECT_FLOAT_EQ(a->timeManufacture, 2);
    EXPECT_FLOAT_EQ(b->timeManufacture, 2);
    EXPECT_FLOAT_EQ(c->timeManufacture, 4);
    EXPECT_TRUE(ua->effect->activeSelf());
    // Both upgraders of the ID react, so this asks only whether the camera has left the player and
    // not which of the two it visits.
    EXPECT_NE(cameras->CurrentCamera()->follow.Get(), player->cameraFollowPosition.Get());

    // The camera rests on the object for the blend plus 0.5 s of real time, then returns.
    RunFor(kBlend + 0.4f);
    EXPECT_TRUE(ua->effect->activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(ua->effect->activeSelf());
    EXPECT_EQ(cameras->CurrentCamera()->follow.Get(), player->cameraFollowPosition.Get());
}

// The bot's speed is base plus level times increase: 3.5 + 2 * 0.75 = 5 at level 2 and 3.5 + 3 *
// 0.75 = 5.75 at level 3. From level 2 to 3 the walker gains 0.5 and the stack one place.
TEST_F(UpgradeTest, SpeedAndCapacityFollowTheirFormulasAndADamagedLevelIsKeptInRange) {
    GameObject* botObject = GameObject::Create("Bot", nullptr, false);
    botObject->AddComponent<NavMeshAgent>();
    auto* bot = botObject->AddComponent<BotMover>();
    bot->baseMovementSpeed = 3.5f;
    bot->speedIncrease = 0.75f;
    botObject->SetActive(true);
    EXPECT_FLOAT_EQ(bot->Agent()->speed(), 3.5f) << "level 0 from the first frame, upgrader or not";

    GameObject* moverObject = GameObject::Create("Walker", nullptr, false);
    moverObject->AddComponent<NavMeshAgent>();
    auto* walker = moverObject->AddComponent<PlayerMover>();
    moverObject->SetActive(true);

    GameObject* stackObject = GameObject::Create("Stack", nullptr, false);
    auto* stack = stackObject->AddComponent<DynamicPositionsCollector>();
    stack->rootPosition = GameObject::Create("Root", stackObject->transform())->transform();
    // Deliberately unlike the results below: the upgrader replaces this 8 with 5, so the capacity
    // comes from the level and is not added to what was there.
    stack->maxObjectCanCollect = stack->maxObjectInStack = 8;
    stackObject->SetActive(true);

    PlayerPrefs::SetInt("UPGRADE_LEVELup_speed", 2);
    MakeUpgrader<BotSpeedUpgrader>(bot, speed);
    MakeUpgrader<PlayerSpeedUpgrader>(walker, speed);
    MakeUpgrader<CollectorCapacityUpgrader>(static_cast<StackCollector*>(stack), speed);
    Frame();
    EXPECT_FLOAT_EQ(bot->Agent()->speed(), 5.0f);
    EXPECT_FLOAT_EQ(walker->MovementSpeed(), 11.0f);
    EXPECT_EQ(stack->maxObjectCanCollect, 5);

    // A store written by hand past the last level (3) counts as the last.
    speed->SetLevel(1000);
    // Level 1000 gives the values of level 3. Without the limit the bot would run at 3.5 + 1000 *
    // 0.75 = 753.5.
    EXPECT_FLOAT_EQ(bot->Agent()->speed(), 5.75f);
    EXPECT_FLOAT_EQ(walker->MovementSpeed(), 11.5f);
    EXPECT_EQ(stack->maxObjectCanCollect, 6);
}

// Rows are kept and reused across tabs. Switching tabs refills as many as the new list needs and
// hides the rest, so a row must take all it shows from the upgrade it was last given.
TEST_F(UpgradeTest, ScreenRowsGrowToTheLongestTabAndSurplusRowsHide) {
    auto a = MakeUpgrade("a", {{5, UpgradeType::Coin}});
    auto b = MakeUpgrade("b", {{5, UpgradeType::Coin}});
    auto c = MakeUpgrade("c", {{5, UpgradeType::Coin}});
    MapUpgradeDatas map;
    map.Datas = {ListUpgradeDatas{{a, b, c}}, ListUpgradeDatas{{speed}}};
    data->mapUpgradeDatas = {map};
    // This row has just the name text, the one widget the test reads; the screen makes its rows
    // from this template.
    Templates::Register({"Test/Row", [](GameObject& root) {
                             auto* row = root.AddComponent<UpgradeItem>();
                             row->nameText =
                                 GameObject::Create("Name", root.transform())->AddComponent<UI::Text>();
                         }});
    GameObject* go = GameObject::Create("UpgradesGUI", nullptr, false);
    auto* gui = go->AddComponent<UpgradeGUI>();
    gui->upgradeItemTemplate = Templates::Find("Test/Row");
    gui->upgradeItemsParent = go->transform();
    gui->mainPopup = GameObject::Create("MainPopup", go->transform());
    // Two tabs for the two lists, in the same order: three upgrades on the first and one on the
    // second.
    for (int i = 0; i < 2; ++i)
        gui->tabs.emplace_back(GameObject::Create("Tab", go->transform())->AddComponent<UpgradeTab>());
    gui->Open();
    // Opening shows the first tab, whose three upgrades call for three rows. The first index below
    // relies on this, hence the assert.
    ASSERT_EQ(gui->upgradeItems.size(), 3u);
    EXPECT_EQ(gui->upgradeItems[2]->nameText->text(), "?????");

    gui->tabs[1]->OnClick();
    EXPECT_EQ(gui->upgradeItems.size(), 3u);
    EXPECT_TRUE(gui->upgradeItems[0]->gameObject()->activeSelf());
    // The first row, which held upgrade a, now holds speed. The other two are hidden and not
    // destroyed, so the count stays at 3.
    EXPECT_EQ(gui->upgradeItems[0]->currentData, speed);
    EXPECT_FALSE(gui->upgradeItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(gui->upgradeItems[2]->gameObject()->activeSelf());

    // Unlocked while its tab is out of sight, so the row can learn of it only by being filled
    // again on return.
    c->SetIsUnlocked(true);
    gui->tabs[0]->OnClick();
    EXPECT_TRUE(gui->upgradeItems[2]->gameObject()->activeSelf());
    EXPECT_EQ(gui->upgradeItems[2]->nameText->text(), "Walk - Lv1") << "fresh data on the way back";
    EXPECT_FALSE(gui->tabs[1]->isSelected);

    // A purchase: the panel steps aside for timeShowUpgrade seconds of real time.
    gui->timeShowUpgrade = 1.0f;
    // Called directly, with no purchase behind it, so this covers the screen's reaction alone; 1.1
    // s is just past the 1 s pause.
    gui->OnUpgrade();
    EXPECT_FALSE(gui->mainPopup->activeSelf());
    RunFor(1.1f);
    EXPECT_TRUE(gui->mainPopup->activeSelf());
}

}  // namespace
