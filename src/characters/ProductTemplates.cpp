#include "characters/ProductTemplates.h"

#include "characters/MoneyProduct.h"
#include "characters/Product.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

const Engine::Template* ProductTemplates::Register(const ProductData& kind) {
    bool money = kind.IsMoney;
    return Engine::Templates::Register(
        {kind.templateName, [money](Engine::GameObject& root) {
             Product* product = money ? root.AddComponent<MoneyProduct>() : root.AddComponent<Product>();
             Engine::GameObject* body = Engine::GameObject::Create("Body", root.transform());
             product->mainRender = body->transform();
         }});
}

void ProductTemplates::RegisterAll(const std::vector<std::shared_ptr<ProductData>>& kinds) {
    for (auto& kind : kinds)
        if (kind) Register(*kind);
}
