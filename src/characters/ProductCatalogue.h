#pragma once
// Every product kind of the game, read from data/catalogue/products.json (docs/products-format.md)
// and checked. A problem stops the load with a CatalogueError naming the file, the entry and the
// problem, for example
//     data/catalogue/products.json: products[2] (ID 3).Price: must be from 0 to 2147483647
// Each map's catalogue (ProductsManager::productDatas) picks its kinds from this list.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/ProductData.h"
#include "state/CatalogueReader.h"

struct ProductCatalogue {
    std::vector<std::shared_ptr<ProductData>> products;  // in file order

    // The highest price a kind may have: every coin of a sale is a money piece that flies.
    static constexpr int kMaxPrice = 1000;

    // The kind with this ID, or null.
    std::shared_ptr<ProductData> Find(int id) const;
    // The first money kind, or null.
    std::shared_ptr<ProductData> Money() const;
};

class ProductCatalogueLoader {
public:
    // Reads catalogue/products.json under dataDir (Engine::Paths::DataDir() when empty).
    static ProductCatalogue Load(const std::string& dataDir = {});
    // The same checks over a text; `file` names the source in messages.
    static ProductCatalogue Parse(std::string_view text, const std::string& file);
};
