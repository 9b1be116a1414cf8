// An order's saved form (a customer's shopping list or a car's order, as the store keeps it), read
// against the shipped product catalogue. What reads back must write and read back as itself.
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductRequirement.h"
#include "characters/ProductsManager.h"
#include "platform/core/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ProductsManager* catalogue = nullptr;
    Fuzz::Setup([] {
        auto* products =
            Engine::GameObject::Create("Products", nullptr, false)->AddComponent<ProductsManager>();
        products->productDatas = ProductCatalogueLoader::Load(Fuzz::DataDir()).products;
        catalogue = products;
    });
    ProductRequirementList list =
        ProductRequirementHelper::FromJson(Fuzz::Text(data, size), catalogue, "fuzz");
    ProductRequirementHelper::IsValid(list);
    ProductRequirementHelper::IsMeetRequirements(list);
    ProductRequirementHelper::GetTotalPrice(list);
    const std::string saved = ProductRequirementHelper::ToJson(list);
    if (ProductRequirementHelper::ToJson(ProductRequirementHelper::FromJson(saved, catalogue, "fuzz")) !=
        saved)
        std::abort();
    return 0;
}
