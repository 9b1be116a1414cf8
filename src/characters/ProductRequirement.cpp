/*
 * Turns order lines into their saved JSON and back, and tells whether an order is usable, whether
 * it is fulfilled and what it is worth. The saved form holds product IDs in place of pointers, so
 * FromJson looks them up in the catalogue again. A line it cannot match stays in the order with no
 * product, and IsValid then rejects the order.
 */
#include "characters/ProductRequirement.h"

#include <cstdint>
#include <limits>

#include "characters/ProductData.h"
#include "characters/ProductsManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Log.h"

std::string ProductRequirementHelper::ToJson(const ProductRequirementList& list) {
    ProductRequirementDatas datas;
    datas.Requirements.reserve(list.size());
    for (auto& line : list) {
        // Null lines are dropped, so an order can read back shorter than it was.
        if (!line) continue;
        datas.Requirements.push_back(
            {line->Product ? line->Product->ID : -1, line->CurrentQuantity, line->TotalQuantity});
    }
    return Engine::JsonUtility::ToJson(datas);
}

ProductRequirementList ProductRequirementHelper::FromJson(std::string_view text, std::string_view key) {
    ServiceLocator* locator = ServiceLocator::Instance();
    // Without a catalogue the lines still keep their quantities, but none gets a product.
    const ProductsManager* catalogue = locator ? locator->GetService<ProductsManager>(false) : nullptr;
    if (!catalogue) Engine::Log::Warn("No product catalogue to read the order lines of '{}' against", key);
    return FromJson(text, catalogue, key);
}

ProductRequirementList ProductRequirementHelper::FromJson(std::string_view text,
                                                          const ProductsManager* catalogue,
                                                          std::string_view key) {
    ProductRequirementDatas datas;
    // On unreadable text TryFromJson logs the key and leaves the order empty.
    Engine::JsonUtility::TryFromJson(text, datas, key);
    ProductRequirementList list;
    list.reserve(datas.Requirements.size());
    for (auto& d : datas.Requirements) {
        const ProductData* product = catalogue ? catalogue->GetProductData(d.ProductID) : nullptr;
        list.push_back(std::make_shared<ProductRequirement>(product, d.CurrentQuantity, d.TotalQuantity));
    }
    return list;
}

bool ProductRequirementHelper::IsValid(const ProductRequirementList* list) {
    if (!list || list->empty()) return false;
    for (auto& line : *list)
        if (!line || !line->Product) return false;
    return true;
}

bool ProductRequirementHelper::IsMeetRequirements(const ProductRequirementList& list) {
    // A line with no product still counts here, while a null one is skipped.
    for (auto& line : list)
        if (line && line->CurrentQuantity < line->TotalQuantity) return false;
    return true;
}

int ProductRequirementHelper::GetTotalPrice(const ProductRequirementList& list) {
    // Coin sums saturate rather than wrap; clamping after every line keeps the sum in range.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t total = 0;
    for (auto& line : list) {
        if (!line || !line->Product) continue;
        // Widening before the multiplication keeps 3000000 units at price 1000 exact as
        // 3000000000, which a 32-bit int cannot hold; the clamp then brings it to 2147483647.
        total += static_cast<int64_t>(line->TotalQuantity) * line->Product->Price;
        total = total > kMax ? kMax : (total < kMin ? kMin : total);
    }
    return static_cast<int>(total);
}
