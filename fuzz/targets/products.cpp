// The product catalogue (catalogue/products.json).
#include "FuzzSupport.h"
#include "characters/ProductCatalogue.h"
#include "state/CatalogueReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    try {
        ProductCatalogue catalogue = ProductCatalogueLoader::Parse(Fuzz::Text(data, size), "products.json");
        // What the game looks up next in every loaded catalogue.
        catalogue.Money();
        for (const auto& kind : catalogue.products) catalogue.Find(kind->ID);
    } catch (const CatalogueError&) {
    }
    return 0;
}
