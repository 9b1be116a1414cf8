/*
 * Keeps the player's purse, counters, switches, hat choice and per-map figures in PlayerPrefs.
 * Getters read the store each time, and setters write to it and in some cases raise an event.
 * Awake first brings stored numbers into range and then unlocks the starting hats, so the authored
 * fields must be set before it. Income and spending both end in SetCoin. Map figures are stored
 * under a constant joined with the map's index, which is also the map's place in mapUpgradeDatas.
 */
#include "state/DataManager.h"

#include <algorithm>

#include "foundation/CoinMath.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoredRange.h"
#include "state/Constants.h"
#include "state/CurrentMap.h"
#include "state/PlayerSaveKeys.h"
#include "state/SaveKey.h"
#include "state/SaveStoreExtension.h"

using Engine::PlayerPrefs;

void DataManager::Awake() {
    Singleton<DataManager>::Awake();
    ClampStoredValues();
    // Done at every start and not just on a new save, so a hat added to the authored list reaches
    // existing players too.
    for (auto& hat : defaultUnlockedHats)
        if (hat) hat->SetIsUnlocked(true);
}

void DataManager::ClampStoredValues() {
    using Engine::StoredRange::ClampInt;
    constexpr int kMax = CoinMath::kMax;
    // Purses and counters only grow from zero; a level never passes the last one authored. A
    // map's progress is brought under its zone count by the map's own mart.
    for (const char* key :
         {PlayerSaveKeys::COIN, PlayerSaveKeys::TOTAL_COIN_EARN, PlayerSaveKeys::NUM_SHOW_INTER})
        ClampInt(key, 0, kMax);
    // Runs over the authored maps, so figures stored for an index beyond them are left as they
    // are.
    for (int map = 0; map < MapCount(); ++map) {
        for (const char* key :
             {PlayerSaveKeys::MAP_COIN_EARNED, PlayerSaveKeys::MAP_COIN_USED, PlayerSaveKeys::MAP_PROGRESS})
            ClampInt(SaveKey::Of(key, map), 0, kMax);
        for (const ListUpgradeDatas& tab : mapUpgradeDatas[static_cast<size_t>(map)].Datas)
            for (const auto& upgrade : tab.Datas)
                if (upgrade)
                    ClampInt(SaveKey::Of(PlayerSaveKeys::UPGRADE_LEVEL, upgrade->ID), 0,
                             static_cast<int>(upgrade->UpgradeLevelDatas.size()));
    }
}

// Separate from ClampStoredValues because the zone count is not part of the authored data held
// here; the caller has to supply it.
void DataManager::ClampMapProgress(int mapIndex, int zoneCount) {
    Engine::StoredRange::ClampInt(SaveKey::Of(PlayerSaveKeys::MAP_PROGRESS, mapIndex), 0, zoneCount);
}

// Until a purse has been stored the authored defaultCoin is the balance, not 0.
int DataManager::Coin() const {
    return PlayerPrefs::GetInt(PlayerSaveKeys::COIN, defaultCoin);
}
// Stores the value as given; keeping it in range is up to the caller, as the earning and spending
// methods do.
void DataManager::SetCoin(int value) {
    PlayerPrefs::SetInt(PlayerSaveKeys::COIN, value);
    OnCoinChange.Invoke();
}

int DataManager::TotalCoinEarned() const {
    return PlayerPrefs::GetInt(PlayerSaveKeys::TOTAL_COIN_EARN, 0);
}
void DataManager::SetTotalCoinEarned(int value) {
    PlayerPrefs::SetInt(PlayerSaveKeys::TOTAL_COIN_EARN, value);
    OnUsedCoinNumChange.Invoke();
}

int DataManager::NumShowInter() const {
    return PlayerPrefs::GetInt(PlayerSaveKeys::NUM_SHOW_INTER, 0);
}
void DataManager::SetNumShowInter(int value) {
    PlayerPrefs::SetInt(PlayerSaveKeys::NUM_SHOW_INTER, value);
}

bool DataManager::ShowJoystick() const {
    return SaveStoreExtension::GetBool(PlayerSaveKeys::IS_SHOW_JOYSTICK, true);
}
void DataManager::SetShowJoystick(bool value) {
    SaveStoreExtension::SetBool(PlayerSaveKeys::IS_SHOW_JOYSTICK, value);
    OnTurnOnOffJoystick.Invoke();
}

bool DataManager::IsOnSound() const {
    return SaveStoreExtension::GetBool(PlayerSaveKeys::IS_ON_SOUND, true);
}
void DataManager::SetIsOnSound(bool value) {
    SaveStoreExtension::SetBool(PlayerSaveKeys::IS_ON_SOUND, value);
}
bool DataManager::IsOnMusic() const {
    return SaveStoreExtension::GetBool(PlayerSaveKeys::IS_ON_MUSIC, true);
}
void DataManager::SetIsOnMusic(bool value) {
    SaveStoreExtension::SetBool(PlayerSaveKeys::IS_ON_MUSIC, value);
}
bool DataManager::CanVibrate() const {
    return SaveStoreExtension::GetBool(PlayerSaveKeys::IS_ON_VIBRATE, true);
}
void DataManager::SetCanVibrate(bool value) {
    SaveStoreExtension::SetBool(PlayerSaveKeys::IS_ON_VIBRATE, value);
}

std::string DataManager::SelectedHatID() const {
    return PlayerPrefs::GetString(PlayerSaveKeys::CURRENT_SELECTED_HAT_ID,
                                  defaultHat ? defaultHat->ID : std::string());
}
void DataManager::SetSelectedHatID(const std::string& value) {
    PlayerPrefs::SetString(PlayerSaveKeys::CURRENT_SELECTED_HAT_ID, value);
}

// Gives null when the stored ID matches no listed hat, for example after that hat was taken out of
// the catalogue, so callers must check. The hat stays owned by listHatData.
HatData* DataManager::SelectedHat() const {
    std::string id = SelectedHatID();
    for (auto& hat : listHatData.Datas)
        if (hat && hat->ID == id) return hat.get();
    return nullptr;
}

// Counts the income three times over: in the lifetime total, in the current map's figure and in
// the purse.
void DataManager::EarnMoneyInMap(int money) {
    SetTotalCoinEarned(CoinMath::Add(TotalCoinEarned(), money));
    const std::string& mapKey = CurrentMapKey(PlayerSaveKeys::MAP_COIN_EARNED);
    PlayerPrefs::SetInt(mapKey, CoinMath::Add(PlayerPrefs::GetInt(mapKey, 0), money));
    // The purse comes last, so a listener to OnCoinChange already reads the new total and map
    // figure.
    SetCoin(CoinMath::Add(Coin(), money));
}

// Looks the map up at each call, so after a change of map the next amount is booked to the new
// one.
const std::string& DataManager::CurrentMapKey(const char* constant) {
    return MapKeyOf(constant, CurrentMapIndexFromStore());
}

// Builds each key once per constant and map and then finds it by a linear search, which spares
// joining strings on each coin earned or spent.
const std::string& DataManager::MapKeyOf(const char* constant, int map) const {
    for (const MapKey& k : mapKeys)
        if (k.constant == constant && k.map == map) return k.key;
    mapKeys.push_back({constant, map, SaveKey::Of(constant, map)});
    return mapKeys.back().key;
}

void DataManager::EarnMoney(int money) {
    SetTotalCoinEarned(CoinMath::Add(TotalCoinEarned(), money));
    SetCoin(CoinMath::Add(Coin(), money));
}

bool DataManager::UseCoin(int money) {
    // A negative spend would be a credit in disguise: refused without the warning a short purse gets.
    if (money < 0) return false;
    // A purse at 0 refuses even a spend of 0, with the warning. With 50 coins, a price of 50
    // passes and leaves 0, while 51 is refused and the purse stays untouched.
    int coin = Coin();
    if (coin <= 0 || coin < money) {
        Engine::Log::Debug("Warn");
        OnWarningMoneyEvent.Invoke();
        return false;
    }
    SetCoin(coin - money);
    return true;
}

bool DataManager::UseCoinInMap(int money) {
    // A refused spend must not reach the map's figure, so the purse is charged first.
    if (!UseCoin(money)) return false;
    const std::string& mapKey = CurrentMapKey(PlayerSaveKeys::MAP_COIN_USED);
    PlayerPrefs::SetInt(mapKey, CoinMath::Add(PlayerPrefs::GetInt(mapKey, 0), money));
    OnUsedCoinNumChange.Invoke();
    return true;
}

int DataManager::GetCoinEarnedInMap(int mapIndex) const {
    return PlayerPrefs::GetInt(MapKeyOf(PlayerSaveKeys::MAP_COIN_EARNED, mapIndex), 0);
}
int DataManager::GetCoinUsedInMap(int mapIndex) const {
    return PlayerPrefs::GetInt(MapKeyOf(PlayerSaveKeys::MAP_COIN_USED, mapIndex), 0);
}

// Seconds still to wait: 1800 seconds after a collection, 7200 - 1800 = 5400 are left.
int DataManager::GetTimeCollectMapRewardCountDown(int mapIndex) const {
    double elapsed = Engine::DateTime::Now().SecondsSince(LastTimeCollectMapReward(mapIndex));
    return CoinMath::Sub(Constants::TIME_DELAY_COLLECT_MAP_REWARD, CoinMath::FromDouble(elapsed));
}

Engine::DateTime DataManager::LastTimeCollectMapReward(int mapIndex) const {
    return SaveStoreExtension::GetDateTime(
        SaveKey::Of(PlayerSaveKeys::LAST_TIME_COLLECT_MAP_REWARD, mapIndex), Engine::DateTime::MinValue());
}

// Only restarts the wait; the reward itself is not paid here.
void DataManager::CollectMapReward(int mapIndex) {
    SaveStoreExtension::SetDateTime(SaveKey::Of(PlayerSaveKeys::LAST_TIME_COLLECT_MAP_REWARD, mapIndex),
                                    Engine::DateTime::Now());
}

// Adds the map's upgrade levels to the stored count, which is 1 when nothing is stored. A stored
// 10 with upgrades of 3 and 5 levels gives 18. Throws for an index without an authored map.
int DataManager::GetTotalMapProgress(int mapIndex) const {
    const ::MapUpgradeDatas& upgrades = GetMapUpgradeDatas(mapIndex);
    int total = PlayerPrefs::GetInt(SaveKey::Of(PlayerSaveKeys::TOTAL_MAP_PROGRESS, mapIndex), 1);
    for (const ListUpgradeDatas& tab : upgrades.Datas)
        for (const auto& upgrade : tab.Datas)
            if (upgrade) total = CoinMath::Add(total, static_cast<int>(upgrade->UpgradeLevelDatas.size()));
    return total;
}

// Takes the count without upgrade levels. Writing back what GetTotalMapProgress returned would
// count the levels twice: 18 from the example above would then read as 26.
void DataManager::SetTotalMapProgress(int mapIndex, int value) {
    PlayerPrefs::SetInt(SaveKey::Of(PlayerSaveKeys::TOTAL_MAP_PROGRESS, mapIndex), value);
}

int DataManager::GetMapProgress(int mapIndex) const {
    return PlayerPrefs::GetInt(SaveKey::Of(PlayerSaveKeys::MAP_PROGRESS, mapIndex), 0);
}

// Acts on the map passed in, whichever one is being played.
void DataManager::IncreaseCurrentMapProgress(int mapIndex) {
    PlayerPrefs::SetInt(SaveKey::Of(PlayerSaveKeys::MAP_PROGRESS, mapIndex),
                        CoinMath::Add(GetMapProgress(mapIndex), 1));
}

float DataManager::GetMapProgressPercent(int mapIndex) const {
    int total = GetTotalMapProgress(mapIndex);
    // Only a damaged store gives a total below 1; a progress bar must not read infinity from it.
    if (total <= 0) return 0.0f;
    // Bought zones and bought upgrade levels over zones and levels, so a map with everything bought
    // reads 1. MAP_PROGRESS itself keeps counting zones only: the mart income relies on it.
    int bought = GetMapProgress(mapIndex);
    // Each level is limited to its own upgrade's count, so a stored 9 on a three-level upgrade
    // adds only 3. With 6 zones and levels 2 and 1 bought out of a total of 18, the result is 9 /
    // 18 = 0.5.
    for (const ListUpgradeDatas& tab : GetMapUpgradeDatas(mapIndex).Datas)
        for (const auto& upgrade : tab.Datas)
            if (upgrade)
                bought = CoinMath::Add(
                    bought,
                    std::clamp(upgrade->Level(), 0, static_cast<int>(upgrade->UpgradeLevelDatas.size())));
    return std::min(1.0f, static_cast<float>(bought) / static_cast<float>(total));
}

const ::MapUpgradeDatas& DataManager::GetMapUpgradeDatas(int mapIndex) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (mapIndex < 0 || static_cast<size_t>(mapIndex) >= mapUpgradeDatas.size())
        throw std::out_of_range("Map index " + std::to_string(mapIndex) + " is outside the " +
                                std::to_string(mapUpgradeDatas.size()) + " authored maps");
    return mapUpgradeDatas[static_cast<size_t>(mapIndex)];
}

// The first map is open without any stored flag, so a new save has somewhere to start.
bool DataManager::IsMapUnlocked(int mapIndex) const {
    return mapIndex == 0 ||
           SaveStoreExtension::GetBool(SaveKey::Of(PlayerSaveKeys::MAP_UNLOCKED, mapIndex), false);
}

void DataManager::UnlockMap(int mapIndex) {
    SaveStoreExtension::SetBool(SaveKey::Of(PlayerSaveKeys::MAP_UNLOCKED, mapIndex), true);
}
