#pragma once
// Order lines: a product kind, how many units are wanted and how many were handed over so far.
// A customer's shopping list and a car customer's order are lists of them, kept in the order the
// lines were drawn. Lines are shared, so a label showing a line sees its quantities change.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonUtility.h"

class ProductData;
class ProductsManager;

class ProductRequirement {
public:
    ProductRequirement() = default;
    ProductRequirement(const ProductData* product, int currentQuantity, int totalQuantity)
        : Product(product), CurrentQuantity(currentQuantity), TotalQuantity(totalQuantity) {}

    const ProductData* Product = nullptr;  // may be none (a saved line whose kind no longer exists)
    int CurrentQuantity = 0;               // units delivered or taken so far
    int TotalQuantity = 0;                 // units wanted
};

using ProductRequirementList = std::vector<std::shared_ptr<ProductRequirement>>;

// The saved form of an order: {"Requirements":[{"ProductID":1,"CurrentQuantity":2,"TotalQuantity":3}]}.
struct ProductRequirementData {
    int ProductID = 0;
    int CurrentQuantity = 0;
    int TotalQuantity = 0;
};
AISLES_JSON_RECORD(ProductRequirementData, ProductID, CurrentQuantity, TotalQuantity)

struct ProductRequirementDatas {
    std::vector<ProductRequirementData> Requirements;
};
AISLES_JSON_RECORD(ProductRequirementDatas, Requirements)

class ProductRequirementHelper {
public:
    // The saved form, one record per line in order. A line with no product is written with
    // ProductID -1, which no kind has, so it reads back as a line with no product.
    static std::string ToJson(const ProductRequirementList& list);
    // Reads the saved form; each line's product is looked up in the map's product catalogue (the
    // registered ProductsManager), none when no kind has its ID. Text that cannot be read (logged
    // with `key`, the store key it came from) gives an empty order.
    static ProductRequirementList FromJson(std::string_view text, std::string_view key = {});
    // The same with the catalogue given.
    static ProductRequirementList FromJson(std::string_view text, const ProductsManager* catalogue,
                                           std::string_view key);

    // False for a missing or empty list, or when a line has no product.
    static bool IsValid(const ProductRequirementList* list);
    static bool IsValid(const ProductRequirementList& list) { return IsValid(&list); }
    // Every line has CurrentQuantity >= TotalQuantity (true for an empty list).
    static bool IsMeetRequirements(const ProductRequirementList& list);
    // Sum of TotalQuantity x Price over the lines (wanted units, not delivered), saturating.
    static int GetTotalPrice(const ProductRequirementList& list);
};
