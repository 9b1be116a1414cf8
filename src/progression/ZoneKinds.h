#pragma once
// The map kind "UnlockFeatureZone": a priced floor pad that reveals the entries locked by it.
#include <memory>

class ProductCatalogue;

// `catalogue` supplies the flying coin (its money kind); may be null (no coins fly).
void RegisterZoneKinds(std::shared_ptr<const ProductCatalogue> catalogue);
