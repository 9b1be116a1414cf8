#pragma once
// Loads the authored data of the player data store from the data folder:
//   catalogue/hats.json      every hat
//   catalogue/upgrades.json  every map's upgrade tabs and levels
//   settings/player.json     defaultCoin, the default hat and the hats owned from the start
// and checks it. Anything wrong stops the load with a CatalogueError naming the file, the entry and
// the problem. docs/catalogue-format.md describes the files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/CatalogueReader.h"
#include "state/ItemData.h"

class DataManager;

struct Catalogue {
    int defaultCoin = 0;
    ListHatData hats;
    std::vector<MapUpgradeDatas> maps;
    std::shared_ptr<HatData> defaultHat;
    std::vector<std::shared_ptr<HatData>> defaultUnlockedHats;

    // Sets the DataManager's authored fields; call before its object is activated.
    void ApplyTo(DataManager& dataManager) const;
};

class CatalogueLoader {
public:
    // Reads the three files under dataDir (Engine::Paths::DataDir() when empty).
    static Catalogue Load(const std::string& dataDir = {});

    // The same checks over texts; `file` names the source in error messages.
    static ListHatData ParseHats(std::string_view text, const std::string& file);
    static std::vector<MapUpgradeDatas> ParseUpgrades(std::string_view text, const std::string& file);
    // Completes `catalogue` (whose hats are parsed) with the player settings.
    static void ParsePlayerSettings(std::string_view text, const std::string& file, Catalogue& catalogue);
    // IDs shared between a hat and an upgrade would share their "IS_UNLOCK_UPGRADE" key.
    static void CheckIdsDistinct(const Catalogue& catalogue, const std::string& hatsFile,
                                 const std::string& upgradesFile);
};
