#pragma once
// The player data store: purse, lifetime earnings, settings flags, the selected hat, per-map coins
// earned and spent, the map-reward clock, map progress and unlocking, and the hat and upgrade
// catalogues. Every value is read from and written to the persistent store on each access;
// nothing is cached. Coin sums saturate at the 32-bit limits.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "state/ItemData.h"

class DataManager : public Singleton<DataManager> {
public:
    // Authored (data/settings/player.json and data/catalogue/, see CatalogueLoader).
    int defaultCoin = 0;
    ::ListHatData listHatData;
    std::vector<::MapUpgradeDatas> mapUpgradeDatas;  // indexed by map number from 0
    std::shared_ptr<HatData> defaultHat;
    std::vector<std::shared_ptr<HatData>> defaultUnlockedHats;

    // The purse was written.
    static inline Engine::Event<> OnCoinChange;
    // A spend failed for lack of coins.
    static inline Engine::Event<> OnWarningMoneyEvent;
    // Lifetime earnings were written, or a spend on the current map succeeded.
    static inline Engine::Event<> OnUsedCoinNumChange;
    // The joystick flag was written.
    static inline Engine::Event<> OnTurnOnOffJoystick;
    // Raised by the hat shop when the player picks a hat, before it writes SelectedHatID.
    static inline Engine::Event<HatData*> OnCurrentHatChange;

    // Singleton set-up, stored values clamped into range (ClampStoredValues), then the default hats
    // are owned (at every start, whatever the store says).
    void Awake() override;
    // Purse, lifetime and per-map coin counters and map progress below zero, and upgrade levels
    // beyond the catalogue's last, are written back in range with a warning naming the key.
    void ClampStoredValues();
    // A map's progress counts its bought zones: never more than the map has.
    void ClampMapProgress(int mapIndex, int zoneCount);

    int Coin() const;
    int TotalCoinEarned() const;
    void SetTotalCoinEarned(int value);
    int NumShowInter() const;
    void SetNumShowInter(int value);
    bool ShowJoystick() const;
    void SetShowJoystick(bool value);
    bool IsOnSound() const;
    void SetIsOnSound(bool value);
    bool IsOnMusic() const;
    void SetIsOnMusic(bool value);
    bool CanVibrate() const;
    void SetCanVibrate(bool value);
    std::string SelectedHatID() const;
    void SetSelectedHatID(const std::string& value);
    // The catalogue hat whose ID is SelectedHatID, or null.
    HatData* SelectedHat() const;
    const ::ListHatData& ListHatData() const { return listHatData; }
    int MapCount() const { return static_cast<int>(mapUpgradeDatas.size()); }

    // Credit earned on the current map: lifetime total, the map's total, then the purse.
    void EarnMoneyInMap(int money);
    // Credit not tied to a map: lifetime total, then the purse.
    void EarnMoney(int money);
    // Spend from the purse. Fails (false, the debug line "Warn", OnWarningMoneyEvent) when the
    // purse is empty or short; a negative amount is refused silently.
    bool UseCoin(int money);
    // UseCoin, then counted as spent on the current map.
    bool UseCoinInMap(int money);
    int GetCoinEarnedInMap(int mapIndex) const;
    int GetCoinUsedInMap(int mapIndex) const;

    // Seconds until the map's reward may be collected again; zero or less means now.
    int GetTimeCollectMapRewardCountDown(int mapIndex) const;
    // The first instant of year 1 when never collected.
    Engine::DateTime LastTimeCollectMapReward(int mapIndex) const;
    void CollectMapReward(int mapIndex);

    // The stored count of unlock-feature zones (default 1) plus every upgrade level of the map.
    int GetTotalMapProgress(int mapIndex) const;
    void SetTotalMapProgress(int mapIndex, int value);
    int GetMapProgress(int mapIndex) const;
    void IncreaseCurrentMapProgress(int mapIndex);
    float GetMapProgressPercent(int mapIndex) const;
    // Throws std::out_of_range for an index not below MapCount().
    const ::MapUpgradeDatas& GetMapUpgradeDatas(int mapIndex) const;

    // Map 0 always; another map once UnlockMap was called for it.
    bool IsMapUnlocked(int mapIndex) const;
    void UnlockMap(int mapIndex);

private:
    void SetCoin(int value);
    // The current map's earned and spent keys, written on every sale and payment; built once per
    // map (as text they are too long to be formed without a heap allocation).
    const std::string& CurrentMapKey(const char* constant);
    // The same for any map: the thieves ask for the earned total every frame.
    const std::string& MapKeyOf(const char* constant, int map) const;

    struct MapKey {
        const char* constant;
        int map;
        std::string key;
    };
    mutable std::vector<MapKey> mapKeys;
};
