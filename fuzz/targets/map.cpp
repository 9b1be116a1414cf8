// A map file, read and checked as the game does before it builds the scene: the file's own form,
// then every entry against its registered kind.
#include <memory>

#include "FuzzSupport.h"
#include "app/FirstScene.h"
#include "characters/ProductCatalogue.h"
#include "state/CatalogueLoader.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup([] {
        // The kinds the game registers, over the shipped products.
        auto products = std::make_shared<ProductCatalogue>(ProductCatalogueLoader::Load(Fuzz::DataDir()));
        Aisles::RegisterMapKinds(products, CatalogueLoader::Load(Fuzz::DataDir()).maps);
    });
    try {
        Maps::ValidateMap(Maps::ParseMap(Fuzz::Text(data, size), "map0.json"));
    } catch (const Maps::MapError&) {
    }
    return 0;
}
