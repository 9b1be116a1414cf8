// The upgrade catalogue (catalogue/upgrades.json).
#include "FuzzSupport.h"
#include "state/CatalogueLoader.h"
#include "state/CatalogueReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    // A CatalogueError counts as an ordinary rejection and the input ends normally; any other
    // exception leaves the function.
    try {
        CatalogueLoader::ParseUpgrades(Fuzz::Text(data, size), "upgrades.json");
    } catch (const CatalogueError&) {
    }
    return 0;
}
