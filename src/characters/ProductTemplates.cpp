/*
 * Turns each product kind into an object template whose builder runs for the root object it is
 * given. The builder puts a MoneyProduct or a plain Product on the root, then hangs a Body child
 * under it and fills that child with either a flat note or a shape's parts.
 */
#include "characters/ProductTemplates.h"

#include "audio/AudioManager.h"
#include "characters/MoneyProduct.h"
#include "characters/Product.h"
#include "characters/ProductShapes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/scene/MeshRenderer.h"

const Engine::Template* ProductTemplates::Register(const ProductData& kind) {
    // The builder outlives this call, so it captures copies of the flag and the look rather than a
    // reference to the kind.
    bool money = kind.IsMoney;
    ProductLook look = kind.Look;
    return Engine::Templates::Register(
        {kind.templateName, [money, look](Engine::GameObject& root) {
             Product* product = nullptr;
             if (money) {
                 auto* piece = root.AddComponent<MoneyProduct>();
                 if (AudioManager* audio = AudioManager::Ins())
                     for (const char* name :
                          {"MoneyCollect0", "MoneyCollect1", "MoneyCollect2", "MoneyCollect3"})
                         if (auto clip = audio->FindClip(name)) piece->collectSound.push_back(clip);
                 product = piece;
             } else {
                 product = root.AddComponent<Product>();
             }
             Engine::GameObject* body = Engine::GameObject::Create("Body", root.transform());
             product->mainRender = body->transform();
             // Goods are about a third of a unit, standing on their base; plain money is a flat note.
             if (money && look.shape == ProductShape::Plain) {
                 auto* r = body->AddComponent<Engine::MeshRenderer>(look.primitive, look.color);
                 // The lift of 0.05 is half the 0.1 thickness, which keeps the note standing on
                 // the root's origin like the other goods.
                 r->SetOffset({0, 0.05f, 0}, {}, {0.42f, 0.1f, 0.26f});
             } else {
                 ProductShapes::Build(body->transform(), look);
             }
         }});
}

void ProductTemplates::RegisterAll(const std::vector<std::shared_ptr<ProductData>>& kinds) {
    for (auto& kind : kinds)
        if (kind) Register(*kind);
}
