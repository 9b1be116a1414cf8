/*
 * Checks the player's saved progress through the public calls and, beside them, through the raw
 * PlayerPrefs keys, so both the returned values and the stored form are pinned. Each test calls
 * Make for a catalogue of three hats and three maps, then drives the purse, settings, hats, reward
 * timers, map progress or upgrades. Tests may write a key straight into PlayerPrefs after Make,
 * because the getters they check answer from the store and not from a copy taken at start. The
 * purse, joystick and upgrade callbacks are static, so listeners are added to the class rather
 * than to an instance.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "StateTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "state/Constants.h"
#include "state/DataManager.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

// Gives level i the amount 100 * (i + 1), so three levels carry 100, 200 and 300. The ID is also
// the suffix of the stored keys, so two records with the same ID share one saved level.
std::shared_ptr<UpgradeData> Upgrade(const std::string& id, int levels) {
    auto u = std::make_shared<UpgradeData>();
    u->ID = id;
    u->Name = id;
    for (int i = 0; i < levels; ++i) u->UpgradeLevelDatas.push_back({100 * (i + 1), UpgradeType::Coin});
    return u;
}

class DataManagerTest : public TestSupport::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // The order matters: Make takes index 0 as the default hat and indexes 0 and 2 as owned,
        // which leaves hat_crown as the one hat that starts locked.
        for (const char* id : {"hat_cap", "hat_crown", "hat_beanie"}) {
            auto hat = std::make_shared<HatData>();
            hat->ID = id;
            hats.push_back(hat);
        }
    }
    // A data store as the first scene authors it: fields set, then the object revealed.
    DataManager* Make(int defaultCoin = 50) {
        // Created inactive so that the component's start-up work does not run against empty
        // fields; SetActive(true) below lets it see the finished catalogue.
        auto* go = GameObject::Create("DataManager", nullptr, false);
        auto* dm = go->AddComponent<DataManager>();
        dm->needDontDestroy = true;
        dm->defaultCoin = defaultCoin;
        dm->listHatData.Datas = hats;
        dm->defaultHat = hats[0];
        dm->defaultUnlockedHats = {hats[0], hats[2]};
        // Map 0: upgrades of 3, 3 and 4 levels over two tabs; map 1: one of 2; map 2: none.
        MapUpgradeDatas map0;
        map0.Datas = {ListUpgradeDatas{{Upgrade("m0_speed", 3), Upgrade("m0_capacity", 3)}},
                      ListUpgradeDatas{{Upgrade("m0_worker", 4)}}};
        MapUpgradeDatas map1;
        map1.Datas = {ListUpgradeDatas{{Upgrade("m1_speed", 2)}}};
        // The maps differ in size on purpose: 10, 2 and 0 upgrade levels give progress totals that
        // cannot be confused with one another.
        dm->mapUpgradeDatas = {map0, map1, MapUpgradeDatas{}};
        go->SetActive(true);
        return dm;
    }
    // Records the order of the purse callbacks, with the purse and map totals seen by each.
    void Listen() {
        DataManager::OnCoinChange.Add([this] { calls.push_back("coin"); });
        DataManager::OnUsedCoinNumChange.Add([this] { calls.push_back("used"); });
        DataManager::OnWarningMoneyEvent.Add([this] { calls.push_back("warn"); });
    }
    // The fallback -999 tells a missing key from a stored 0, which a fallback of 0 would hide.
    static int Stored(const char* key) { return PlayerPrefs::GetInt(key, -999); }

    std::vector<std::shared_ptr<HatData>> hats;
    std::vector<std::string> calls;
};

// Reads every value on an empty store, so each answer comes from a default. The purse of 50 is
// Make's defaultCoin, not a saved amount.
TEST_F(DataManagerTest, NewPlayerStartsWithTheDefaults) {
    DataManager* dm = Make();
    EXPECT_EQ(DataManager::Ins(), dm);
    EXPECT_EQ(dm->Coin(), 50);
    EXPECT_EQ(dm->TotalCoinEarned(), 0);
    EXPECT_EQ(dm->NumShowInter(), 0);
    EXPECT_TRUE(dm->ShowJoystick());
    EXPECT_TRUE(dm->IsOnSound());
    EXPECT_TRUE(dm->IsOnMusic());
    EXPECT_TRUE(dm->CanVibrate());
    EXPECT_EQ(dm->SelectedHatID(), "hat_cap");
    EXPECT_EQ(dm->SelectedHat(), hats[0].get());
    EXPECT_EQ(dm->MapCount(), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("COIN")) << "reading the defaults writes nothing";
}

TEST_F(DataManagerTest, DefaultHatsAreOwnedAtEveryStartWhateverTheStoreSays) {
    // Written before Make, because ownership of the default hats is applied while the object
    // starts. The stored 0 has to be overwritten with 1, not merely masked by the getter.
    PlayerPrefs::SetInt("IS_UNLOCK_UPGRADEhat_cap", 0);
    Make();
    EXPECT_TRUE(hats[0]->IsUnlocked());
    EXPECT_FALSE(hats[1]->IsUnlocked());
    EXPECT_TRUE(hats[2]->IsUnlocked());
    EXPECT_EQ(Stored("IS_UNLOCK_UPGRADEhat_cap"), 1);
}

TEST_F(DataManagerTest, SpendingTheWholePurseThenOneMoreFailsWithAWarning) {
    DataManager* dm = Make();
    Listen();
    TestSupport::LogCapture log;
    // Spending exactly what is there is allowed: 50 - 50 leaves 0 with no warning. The next coin
    // is refused, and the stored 0 shows that a failed spend does not touch the purse.
    EXPECT_TRUE(dm->UseCoin(50));
    EXPECT_EQ(dm->Coin(), 0);
    EXPECT_FALSE(log.HasLine("Warn"));
    EXPECT_FALSE(dm->UseCoin(1));
    EXPECT_EQ(Stored("COIN"), 0);
    EXPECT_TRUE(log.HasLine("Warn"));
    EXPECT_EQ(calls, (std::vector<std::string>{"coin", "warn"}));
}

// Pins the order of the checks in UseCoin. A negative spend is refused silently even when the
// purse is empty; after that a purse of 0 or less refuses with a warning, even for a spend of 0;
// last comes the comparison of spend and purse.
TEST_F(DataManagerTest, UseCoinCases) {
    struct Case {
        const char* name;
        int purse;
        int spend;
        bool succeeds;
        std::vector<std::string> calls;
        bool warns;
    };
    const Case cases[] = {
        {"zero from an empty purse", 0, 0, false, {"warn"}, true},
        {"zero from one coin", 1, 0, true, {"coin"}, false},
        {"short purse", 10, 11, false, {"warn"}, true},
        {"exact purse", 10, 10, true, {"coin"}, false},
        {"negative purse", -5, 0, false, {"warn"}, true},
        {"negative spend", 50, -5, false, {}, false},
        {"negative spend from an empty purse", 0, -1, false, {}, false},
        {"most negative spend", 50, INT_MIN, false, {}, false},
    };
    for (const Case& c : cases) {
        // Each case gets a reset runtime and a new store, so no purse, object or key is carried
        // over from the case before.
        Runtime::Get().Reset();
        store = PrefsStore();
        DataManager* dm = Make();
        // Set directly rather than through defaultCoin, so the case tests a saved purse, including
        // the negative one.
        PlayerPrefs::SetInt("COIN", c.purse);
        calls.clear();
        // The callbacks are emptied before Listen adds its own; a set left from an earlier case
        // would record every call twice.
        DataManager::OnCoinChange.Clear();
        DataManager::OnUsedCoinNumChange.Clear();
        DataManager::OnWarningMoneyEvent.Clear();
        Listen();
        TestSupport::LogCapture log;
        EXPECT_EQ(dm->UseCoin(c.spend), c.succeeds) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(log.HasLine("Warn"), c.warns) << c.name;
        // The subtraction is evaluated only for a successful spend, so the INT_MIN case never
        // computes 50 - INT_MIN, which would overflow.
        EXPECT_EQ(dm->Coin(), c.succeeds ? c.purse - c.spend : c.purse) << c.name;
    }
}

// Fixes the order of writes in EarnMoneyInMap: total earned, its callback, the map's earnings,
// then the purse and its callback. A listener that reads the other sums depends on this order.
TEST_F(DataManagerTest, EarningInAMapRaisesEarningsFirstThenThePurse) {
    DataManager* dm = Make();
    PlayerPrefs::SetInt("CURRENT_MAP", 2);
    // Callbacks run inside the write: each listener sees what was written before it.
    DataManager::OnUsedCoinNumChange.Add([&] {
        calls.push_back("used total=" + std::to_string(dm->TotalCoinEarned()) + " map=" +
                        std::to_string(dm->GetCoinEarnedInMap(2)) + " coin=" + std::to_string(dm->Coin()));
    });
    DataManager::OnCoinChange.Add([&] {
        calls.push_back("coin total=" + std::to_string(dm->TotalCoinEarned()) + " map=" +
                        std::to_string(dm->GetCoinEarnedInMap(2)) + " coin=" + std::to_string(dm->Coin()));
    });
    dm->EarnMoneyInMap(5);
    // The first listener already sees the total of 5 but still the old map sum 0 and purse 50; the
    // second sees all three updated, 50 + 5 = 55.
    EXPECT_EQ(calls, (std::vector<std::string>{"used total=5 map=0 coin=50", "coin total=5 map=5 coin=55"}));
    EXPECT_EQ(Stored("MAP_COIN_EARNED2"), 5);
    EXPECT_EQ(Stored("TOTAL_COIN_EARN"), 5);
    EXPECT_EQ(Stored("COIN"), 55);
    EXPECT_FALSE(PlayerPrefs::HasKey("MAP_COIN_EARNED0"));
    calls.clear();
    // Earning without a map raises the total to 12 and the purse to 62, while the map's sum stays
    // at 5.
    dm->EarnMoney(7);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"used total=12 map=5 coin=55", "coin total=12 map=5 coin=62"}));
}

TEST_F(DataManagerTest, SpendingInAMapCountsItForThatMapOnly) {
    DataManager* dm = Make();
    PlayerPrefs::SetInt("CURRENT_MAP", 1);
    Listen();
    // Spending takes the coins first and counts them afterwards, so "coin" comes before "used". A
    // refused spend must therefore stop before the count is reached.
    EXPECT_TRUE(dm->UseCoinInMap(30));
    EXPECT_EQ(calls, (std::vector<std::string>{"coin", "used"}));
    EXPECT_EQ(Stored("MAP_COIN_USED1"), 30);
    EXPECT_EQ(dm->GetCoinUsedInMap(1), 30);
    EXPECT_EQ(dm->Coin(), 20);
    EXPECT_TRUE(dm->UseCoin(10));
    EXPECT_EQ(dm->GetCoinUsedInMap(1), 30) << "a spend without a map is not counted";
    calls.clear();
    // The purse holds 50 - 30 - 10 = 10, so 11 is one too many: a warning is raised and the map's
    // count stays at 30.
    EXPECT_FALSE(dm->UseCoinInMap(11));
    EXPECT_EQ(calls, (std::vector<std::string>{"warn"}));
    EXPECT_EQ(dm->GetCoinUsedInMap(1), 30);
    EXPECT_FALSE(dm->UseCoinInMap(-3));
    EXPECT_EQ(dm->GetCoinUsedInMap(1), 30);
    EXPECT_EQ(dm->Coin(), 10);
}

// Each sum is clamped on its own when an addition would pass the int range; wrapping would turn a
// rich player's purse negative. CURRENT_MAP is not set here, so the map sums are those of map 0.
TEST_F(DataManagerTest, CoinSumsSaturateAtTheIntegerLimit) {
    DataManager* dm = Make();
    PlayerPrefs::SetInt("COIN", INT_MAX - 2);
    PlayerPrefs::SetInt("TOTAL_COIN_EARN", INT_MAX - 1);
    PlayerPrefs::SetInt("MAP_COIN_EARNED0", INT_MAX);
    dm->EarnMoneyInMap(5);
    EXPECT_EQ(dm->Coin(), INT_MAX);
    EXPECT_EQ(dm->TotalCoinEarned(), INT_MAX);
    EXPECT_EQ(dm->GetCoinEarnedInMap(0), INT_MAX);
    dm->EarnMoney(INT_MAX);
    EXPECT_EQ(dm->Coin(), INT_MAX);
    EXPECT_EQ(dm->TotalCoinEarned(), INT_MAX);

    PlayerPrefs::SetInt("MAP_COIN_USED0", INT_MAX - 10);
    // Only the count of used coins is clamped, since INT_MAX - 10 + 1000 does not fit. The purse
    // is still reduced by the full 1000.
    EXPECT_TRUE(dm->UseCoinInMap(1000));
    EXPECT_EQ(dm->GetCoinUsedInMap(0), INT_MAX);
    EXPECT_EQ(dm->Coin(), INT_MAX - 1000);

    // A debt from a damaged store does not wrap either.
    PlayerPrefs::SetInt("COIN", INT_MIN + 1);
    // A negative amount is accepted by EarnMoney and lowers the purse: INT_MIN + 1 - 5 lies below
    // the range and stops at INT_MIN.
    dm->EarnMoney(-5);
    EXPECT_EQ(dm->Coin(), INT_MIN);
}

TEST_F(DataManagerTest, SettingsFlagsAreStoredAsOneOrZeroAndTheJoystickAnnouncesItsChange) {
    DataManager* dm = Make();
    int joystickCalls = 0;
    DataManager::OnTurnOnOffJoystick.Add([&] { ++joystickCalls; });
    dm->SetShowJoystick(false);
    EXPECT_EQ(joystickCalls, 1);
    EXPECT_FALSE(dm->ShowJoystick());
    EXPECT_EQ(Stored("IS_SHOW_JOYSTICK"), 0);
    dm->SetIsOnSound(false);
    dm->SetIsOnMusic(false);
    dm->SetCanVibrate(false);
    EXPECT_EQ(Stored("IS_ON_SOUND"), 0);
    EXPECT_EQ(Stored("IS_ON_MUSIC"), 0);
    EXPECT_EQ(Stored("IS_ON_VIBRATE"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("CAN_VIBRATE")) << "the library's own setting is a different key";
    dm->SetNumShowInter(3);
    EXPECT_EQ(Stored("NUM_SHOW_INTER"), 3);
    int usedCalls = 0;
    DataManager::OnUsedCoinNumChange.Add([&] { ++usedCalls; });
    // Setting the total directly raises the same callback as earning does, so a display that
    // listens for it needs no second hook.
    dm->SetTotalCoinEarned(9);
    EXPECT_EQ(usedCalls, 1);
}

// The hat is looked up by ID when asked for, so a stored ID that no catalogue hat carries gives
// nullptr, and callers must be ready for that.
TEST_F(DataManagerTest, SelectedHatIsTheCatalogueHatWithTheStoredId) {
    DataManager* dm = Make();
    dm->SetSelectedHatID("hat_crown");
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_SELECTED_HAT_ID"), "hat_crown");
    EXPECT_EQ(dm->SelectedHat(), hats[1].get());
    dm->SetSelectedHatID("HAT_CROWN");
    EXPECT_EQ(dm->SelectedHat(), nullptr) << "exact comparison";
    dm->SetSelectedHatID("gone");
    EXPECT_EQ(dm->SelectedHat(), nullptr);
}

TEST_F(DataManagerTest, RewardCountdownFollowsTheWallClock) {
    DataManager* dm = Make();
    // Never collected: the last collection is year 1.
    EXPECT_EQ(dm->GetTimeCollectMapRewardCountDown(0), Constants::TIME_DELAY_COLLECT_MAP_REWARD - INT_MAX);
    dm->CollectMapReward(0);
    EXPECT_EQ(dm->GetTimeCollectMapRewardCountDown(0), 7200);
    AdvanceClock(3600);
    EXPECT_EQ(dm->GetTimeCollectMapRewardCountDown(0), 3600);
    // 7200.5 seconds have now passed, so the remainder of -0.5 becomes 0. After 100 more it is
    // -100.5 and reads as -100.
    AdvanceClock(3600.5);
    EXPECT_EQ(dm->GetTimeCollectMapRewardCountDown(0), 0) << "truncated toward zero";
    AdvanceClock(100);
    EXPECT_EQ(dm->GetTimeCollectMapRewardCountDown(0), -100);
    EXPECT_LT(dm->GetTimeCollectMapRewardCountDown(1), -1'000'000) << "other maps keep their own clock";
    EXPECT_TRUE(PlayerPrefs::HasKey("LAST_TIME_COLLECT_MAP_REWARD0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LAST_TIME_COLLECT_MAP_REWARD1"));
}

// The countdown must rest on a time without the zone offset. If the three hours were counted, 600
// + 10800 seconds would have passed and the result would be -4200 instead of 6600.
TEST_F(DataManagerTest, RewardCountdownIgnoresAChangeOfTimeZoneAndSaturatesWhenTheClockRunsBack) {
    DataManager* dm = Make();
    dm->CollectMapReward(0);
    AdvanceClock(600);
    WallClock::SetFixedOffsetSeconds(3 * 3600);  // summer time began, or the player flew east
    EXPECT_EQ(dm->GetTimeCollectMapRewardCountDown(0), 6600);
    // A collection stored far in the future (the clock set back a century): no overflow.
    AdvanceClock(100.0 * 365 * 24 * 3600);
    dm->CollectMapReward(1);
    AdvanceClock(-200.0 * 365 * 24 * 3600);
    // The collection now lies 200 years ahead, about 6.3 billion seconds, which is more than an
    // int can hold.
    EXPECT_EQ(dm->GetTimeCollectMapRewardCountDown(1), INT_MAX);
}

TEST_F(DataManagerTest, MapZeroIsAlwaysUnlockedAndOthersOnceUnlocked) {
    DataManager* dm = Make();
    EXPECT_TRUE(dm->IsMapUnlocked(0));
    EXPECT_FALSE(dm->IsMapUnlocked(1));
    dm->UnlockMap(1);
    EXPECT_TRUE(dm->IsMapUnlocked(1));
    // The key says MAP_LOCKED, yet a stored 1 means unlocked. Reading it by its text would invert
    // the meaning in existing saves.
    EXPECT_EQ(Stored("MAP_LOCKED1"), 1);
    EXPECT_FALSE(dm->IsMapUnlocked(2));
    // Map 0 is open whatever its key holds, so a stored 0 cannot shut the player out of the first
    // map.
    PlayerPrefs::SetInt("MAP_LOCKED0", 0);
    EXPECT_TRUE(dm->IsMapUnlocked(0));
}

TEST_F(DataManagerTest, TotalProgressCountsStoredZonesAndEveryUpgradeLevel) {
    DataManager* dm = Make();
    EXPECT_EQ(dm->GetTotalMapProgress(0), 11) << "the default 1 plus 3 + 3 + 4 levels";
    dm->SetTotalMapProgress(0, 12);
    EXPECT_EQ(dm->GetTotalMapProgress(0), 22);
    // Only the zone count of 12 is stored; the 10 upgrade levels are added on each read, giving
    // 22. Storing the sum would count the levels twice.
    EXPECT_EQ(Stored("TOTAL_MAP_PROGRESS0"), 12);
    EXPECT_EQ(dm->GetTotalMapProgress(1), 3);
    EXPECT_EQ(dm->GetTotalMapProgress(2), 1);

    EXPECT_FLOAT_EQ(dm->GetMapProgressPercent(0), 0.0f);
    for (int i = 0; i < 11; ++i) dm->IncreaseCurrentMapProgress(0);
    EXPECT_EQ(dm->GetMapProgress(0), 11);
    EXPECT_EQ(Stored("MAP_PROGRESS0"), 11);
    // 11 zones of 12 + 10 steps is exactly one half.
    EXPECT_FLOAT_EQ(dm->GetMapProgressPercent(0), 0.5f);
    EXPECT_EQ(dm->GetMapProgress(1), 0);
}

TEST_F(DataManagerTest, ProgressPercentCountsBoughtLevelsBesideZonesAndReachesOne) {
    DataManager* dm = Make();
    dm->SetTotalMapProgress(0, 12);  // 12 zones + 10 levels
    const auto& tabs = dm->GetMapUpgradeDatas(0).Datas;
    tabs[0].Datas[0]->SetLevel(3);
    tabs[1].Datas[0]->SetLevel(1);
    // Bought levels 3 + 1 make 4 of 22 steps, although no zone has been opened yet.
    EXPECT_FLOAT_EQ(dm->GetMapProgressPercent(0), 4.0f / 22.0f);
    EXPECT_EQ(dm->GetMapProgress(0), 0) << "MAP_PROGRESS counts zones only";
    for (int i = 0; i < 12; ++i) dm->IncreaseCurrentMapProgress(0);
    tabs[0].Datas[1]->SetLevel(3);
    tabs[1].Datas[0]->SetLevel(4);
    EXPECT_FLOAT_EQ(dm->GetMapProgressPercent(0), 1.0f) << "everything bought";
    EXPECT_EQ(Stored("MAP_PROGRESS0"), 12);
    // A damaged level past the last one counts as the last; the fraction never passes 1.
    tabs[1].Datas[0]->SetLevel(40);
    EXPECT_FLOAT_EQ(dm->GetMapProgressPercent(0), 1.0f);
    tabs[1].Datas[0]->SetLevel(-5);
    EXPECT_FLOAT_EQ(dm->GetMapProgressPercent(0), 18.0f / 22.0f);
}

TEST_F(DataManagerTest, MapIndexOutsideTheCatalogueFails) {
    DataManager* dm = Make();
    EXPECT_THROW(dm->GetMapUpgradeDatas(3), std::out_of_range);
    EXPECT_THROW(dm->GetTotalMapProgress(-1), std::out_of_range);
    // Comparing addresses proves that the catalogue entry itself is returned, not a copy.
    EXPECT_EQ(&dm->GetMapUpgradeDatas(1), &dm->mapUpgradeDatas[1]);
}

TEST_F(DataManagerTest, UpgradeLevelIsStoredThenAnnouncedWithItsRecord) {
    Make();
    // A separate record that is not in Make's catalogue: saving and announcing a level need only
    // the record and its ID.
    auto up = Upgrade("m0_speed", 3);
    std::vector<std::string> seen;
    UpgradeData::OnUpgrade.Add(
        [&](UpgradeData* data) { seen.push_back(data->ID + "=" + std::to_string(data->Level())); });
    EXPECT_EQ(up->Level(), 0);
    up->SetLevel(2);
    EXPECT_EQ(Stored("UPGRADE_LEVELm0_speed"), 2);
    // The listener reads Level() during the callback and already gets 2, so the store is written
    // before the announcement.
    EXPECT_EQ(seen, (std::vector<std::string>{"m0_speed=2"}));
    up->SetIsUnlocked(true);
    EXPECT_EQ(Stored("IS_UNLOCK_UPGRADEm0_speed"), 1);
}

}  // namespace
