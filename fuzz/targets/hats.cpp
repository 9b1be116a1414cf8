// The hat catalogue (catalogue/hats.json), then the check that no hat shares an ID with an upgrade.
#include "FuzzSupport.h"
#include "state/CatalogueLoader.h"
#include "state/CatalogueReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string upgrades;
    Fuzz::Setup([] { upgrades = Fuzz::ReadDataFile("catalogue/upgrades.json"); });
    try {
        Catalogue catalogue;
        catalogue.hats = CatalogueLoader::ParseHats(Fuzz::Text(data, size), "hats.json");
        catalogue.maps = CatalogueLoader::ParseUpgrades(upgrades, "upgrades.json");
        CatalogueLoader::CheckIdsDistinct(catalogue, "hats.json", "upgrades.json");
    } catch (const CatalogueError&) {
    }
    return 0;
}
