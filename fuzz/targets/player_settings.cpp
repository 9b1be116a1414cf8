// The player settings (settings/player.json), read against the shipped hats.
#include "FuzzSupport.h"
#include "state/CatalogueLoader.h"
#include "state/CatalogueReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the captureless lambda can fill it.
    static std::string hats;
    Fuzz::Setup([] { hats = Fuzz::ReadDataFile("catalogue/hats.json"); });
    Catalogue catalogue;
    // Parsed outside the try: an error in the shipped hats escapes the function instead of passing
    // for a rejected input.
    catalogue.hats = CatalogueLoader::ParseHats(hats, "hats.json");
    try {
        CatalogueLoader::ParsePlayerSettings(Fuzz::Text(data, size), "player.json", catalogue);
    } catch (const CatalogueError&) {
    }
    return 0;
}
