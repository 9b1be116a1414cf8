#pragma once
// The map's product catalogue, a service of its map scene: the kinds that exist in the map, the
// unlocked ones among them, lookup by number, and the random orders car customers bring. It keeps
// no state of its own: whether a kind is unlocked is the kind's stored flag.
#include <memory>
#include <vector>

#include "characters/ProductData.h"
#include "characters/ProductRequirement.h"
#include "foundation/Service.h"
#include "platform/core/Random.h"

class ProductsManager : public Service {
public:
    // Authored: every kind of the map, in catalogue order.
    std::vector<std::shared_ptr<ProductData>> productDatas;

    // The unlocked kinds, in catalogue order, built afresh at every call.
    std::vector<const ProductData*> GetAvailableProducts() const;
    // The first kind in catalogue order with this ID, or null.
    const ProductData* GetProductData(int objectID) const;
    // A random car order: 2 to 5 lines (never more than the unlocked kinds), each of a different
    // unlocked kind with 3 or 4 units wanted and none delivered; empty with fewer than two kinds.
    ProductRequirementList GetCarOrders(Engine::RandomGenerator& random = Engine::Random::Generator()) const;
};
