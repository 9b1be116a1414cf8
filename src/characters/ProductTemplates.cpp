#include "characters/ProductTemplates.h"

#include "audio/AudioManager.h"

#include "characters/MoneyProduct.h"
#include "characters/Product.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

const Engine::Template* ProductTemplates::Register(const ProductData& kind) {
    bool money = kind.IsMoney;
    return Engine::Templates::Register(
        {kind.templateName, [money](Engine::GameObject& root) {
             Product* product = nullptr;
             if (money) {
                 auto* piece = root.AddComponent<MoneyProduct>();
                 if (AudioManager* audio = AudioManager::Ins())
                     for (const char* name : {"MoneyCollect0", "MoneyCollect1", "MoneyCollect2", "MoneyCollect3"})
                         if (auto clip = audio->FindClip(name)) piece->collectSound.push_back(clip);
                 product = piece;
             } else {
                 product = root.AddComponent<Product>();
             }
             Engine::GameObject* body = Engine::GameObject::Create("Body", root.transform());
             product->mainRender = body->transform();
         }});
}

void ProductTemplates::RegisterAll(const std::vector<std::shared_ptr<ProductData>>& kinds) {
    for (auto& kind : kinds)
        if (kind) Register(*kind);
}
