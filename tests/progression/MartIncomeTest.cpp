// The mart income screen built from its template over a store with three maps: what each row
// shows, what collecting pays, and that the two-hour wait follows the device clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/store/PlayerPrefs.h"
#include "progression/MartIncomeGUI.h"
#include "progression/MartIncomeTemplate.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class MartIncomeTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WallClock::SetSource([this] { return utcTicks; });
        WallClock::SetFixedOffsetSeconds(3600);
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        data = dataObject->AddComponent<DataManager>();
        // Three maps without upgrades: a map's total progress is its stored zone count.
        data->mapUpgradeDatas.resize(3);
        dataObject->SetActive(true);
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        MartIncomeTemplate::Register();
    }
    void TearDown() override {
        WallClock::Reset();
        EngineTest::TearDown();
    }

    // A fresh screen, opened: as the game makes it on the first press of the HUD button.
    MartIncomeGUI* OpenScreen() {
        GameObject* go = Instantiate(*Templates::Find("GUI/MartIncomeGUI"));
        auto* gui = go->GetComponent<MartIncomeGUI>();
        gui->Open();
        Frame();
        return gui;
    }
    static std::string TextOf(const Ref<UI::Text>& t) { return t ? t->text() : "<none>"; }
    void AdvanceClock(double seconds) {
        utcTicks += static_cast<int64_t>(seconds * DateTime::TicksPerSecond);
    }

    DataManager* data = nullptr;
    int64_t utcTicks = 639'000'000'000'000'000LL;
};

TEST_F(MartIncomeTest, ProgressTextRoundsToATenthWithHalvesToEven) {
    struct Case {
        int map;
        float fraction;
        const char* text;
    } cases[] = {
        {0, 12.0f / 40.0f, "Mart 1 - 30% complete"}, {1, 1.0f / 3.0f, "Mart 2 - 33.3% complete"},
        {0, 0.0f, "Mart 1 - 0% complete"},           {2, 1.0f, "Mart 3 - 100% complete"},
        {0, 0.0625f, "Mart 1 - 6.2% complete"},   // 6.25: the even tenth is below
        {0, 0.1875f, "Mart 1 - 18.8% complete"},  // 18.75: the even tenth is above
    };
    for (const Case& c : cases)
        EXPECT_EQ(MartIncomItemUI::ProgressText(c.map, c.fraction), c.text) << c.fraction;
}

TEST_F(MartIncomeTest, RowsShowEachMapsIncomeMarkAndLock) {
    PlayerPrefs::SetInt("MAP_PROGRESS0", 12);
    PlayerPrefs::SetInt("TOTAL_MAP_PROGRESS0", 40);
    PlayerPrefs::SetInt("MAP_LOCKED1", 1);
    PlayerPrefs::SetInt("CURRENT_MAP", 1);
    MartIncomeGUI* gui = OpenScreen();
    ASSERT_EQ(gui->spawnedItems.size(), 3u);
    struct Expect {
        const char* progress;
        const char* reward;
        bool here, unlocked, canCollect;
    } expected[] = {
        {"Mart 1 - 30% complete", "24", false, true, true},
        {"Mart 2 - 0% complete", "0", true, true, false},  // nothing bought: nothing to collect
        {"Mart 3 - 0% complete", "0", false, false, false},
    };
    for (size_t m = 0; m < 3; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        MartIncomItemUI* row = gui->spawnedItems[m].Get();
        EXPECT_EQ(TextOf(row->progressText), expected[m].progress);
        EXPECT_EQ(TextOf(row->rewardText), expected[m].reward);
        EXPECT_FLOAT_EQ(row->progressImage->fillAmount, m == 0 ? 0.3f : 0.0f);
        EXPECT_EQ(row->hereGroup->activeSelf(), expected[m].here);
        EXPECT_EQ(row->goButton->gameObject()->activeSelf(), !expected[m].here);
        EXPECT_EQ(row->UnlockedGroup->activeSelf(), expected[m].unlocked);
        EXPECT_EQ(row->LockedGroup->activeSelf(), !expected[m].unlocked);
        EXPECT_EQ(row->collectButton->IsInteractable(), expected[m].canCollect);
        EXPECT_EQ(row->collectExtraButton->IsInteractable(), expected[m].canCollect);
    }
}

TEST_F(MartIncomeTest, ExtraWithoutAdManagerPaysHalfAgainAndTheWaitSurvivesARestart) {
    PlayerPrefs::SetInt("MAP_PROGRESS0", 12);
    PlayerPrefs::SetInt("COIN", 0);
    MartIncomeGUI* gui = OpenScreen();
    MartIncomItemUI* row = gui->spawnedItems[0].Get();
    row->collectExtraButton->onClick.Invoke();
    EXPECT_EQ(data->Coin(), 36);
    EXPECT_EQ(data->TotalCoinEarned(), 36);
    EXPECT_EQ(data->GetCoinEarnedInMap(0), 0) << "idle income is no map's earning";
    EXPECT_FALSE(row->collectGroup->activeSelf());
    EXPECT_TRUE(row->countDownGroup->activeSelf());
    // Pressing again while it counts down pays nothing.
    row->collectButton->onClick.Invoke();
    EXPECT_EQ(data->Coin(), 36);

    // Reopening keeps the running countdown.
    gui->Close();
    RunFor(2.0f);
    gui->Open();
    Frame();
    EXPECT_EQ(TextOf(row->collectTimer->countDownText), "01:59:58");

    // The game is closed, and started again an hour later: a new screen reads the stored time.
    Object::Destroy(gui->gameObject());
    Frame();
    AdvanceClock(3600);
    MartIncomItemUI* again = OpenScreen()->spawnedItems[0].Get();
    EXPECT_TRUE(again->countDownGroup->activeSelf());
    EXPECT_EQ(TextOf(again->collectTimer->countDownText), "01:00:00");
    AdvanceClock(3600);
    MartIncomItemUI* later = OpenScreen()->spawnedItems[0].Get();
    EXPECT_FALSE(later->countDownGroup->activeSelf());
    later->collectButton->onClick.Invoke();
    EXPECT_EQ(data->Coin(), 60);
}

}  // namespace
