/*
 * Answers catalogue queries by walking productDatas in order and skipping null entries. The
 * pointers handed out, also inside orders, are owned by that list.
 */
#include "characters/ProductsManager.h"

#include <algorithm>

std::vector<const ProductData*> ProductsManager::GetAvailableProducts() const {
    std::vector<const ProductData*> available;
    for (auto& kind : productDatas)
        if (kind && kind->IsUnlocked()) available.push_back(kind.get());
    return available;
}

const ProductData* ProductsManager::GetProductData(int objectID) const {
    for (auto& kind : productDatas)
        if (kind && kind->ID == objectID) return kind.get();
    return nullptr;
}

ProductRequirementList ProductsManager::GetCarOrders(Engine::RandomGenerator& random) const {
    std::vector<const ProductData*> kinds = GetAvailableProducts();
    ProductRequirementList order;
    if (kinds.size() < 2) return order;
    // From 2 to the number of kinds, both included, then capped: with six or more kinds five lines
    // is the likeliest count.
    int lines = std::min(random.Range(2, static_cast<int>(kinds.size()) + 1), 5);
    // Erasing each pick keeps the kinds distinct, and lines never exceeds the starting number of
    // kinds, so there is something left to pick: three kinds and three lines draw from 3, then 2,
    // then 1.
    for (int i = 0; i < lines; ++i) {
        int pick = random.Range(0, static_cast<int>(kinds.size()));
        const ProductData* kind = kinds[static_cast<size_t>(pick)];
        kinds.erase(kinds.begin() + pick);
        order.push_back(std::make_shared<ProductRequirement>(kind, 0, random.Range(3, 5)));
    }
    return order;
}
