#pragma once
// One product kind: its number (the only identity of a kind at run time: stacks count by it,
// containers and shelves match on it, saves refer to it), its price, icon, look and template.
// Kinds are authored in data/catalogue/products.json (ProductCatalogue); the game never changes
// them at run time, only the unlocked flag in the store.
#include <string>

#include "characters/ProductShapes.h"
#include "platform/core/Math.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine {
class Transform;
struct Template;
}  // namespace Engine

class Product;

// How a kind's body is drawn: a shape of a few primitives (ProductShapes) in its colour and accent,
// or, with no shape, its primitive in its colour.
struct ProductLook {
    Engine::Render::PrimitiveKind primitive = Engine::Render::PrimitiveKind::Box;
    Engine::Color color = Engine::Color::white();
    ProductShape shape = ProductShape::Plain;
    Engine::Color accent = Engine::Color::white();
};

class ProductData {
public:
    int ID = 0;
    int Price = 0;             // coins one product of the kind earns
    std::string Name;          // for readers and log lines
    std::string Avatar;        // icon name, for requirement labels and order displays
    std::string templateName;  // the Product template spawned for the kind
    ProductLook Look;
    bool IsMoney = false;  // the money piece kind (its template carries a MoneyProduct)

    // "IS_UNLOCK_PRODUCT" + ID, stored as a bool; false when absent.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value) const;
    const std::string& UnlockKey() const;

    // Spawns the kind's template from the object pool under `parent`, local position zero, with
    // its CurrentData set to this kind. Does not Init it. Null (logged) when the template is not
    // registered, has no Product, or there is no pool.
    Product* GenerateObject(Engine::Transform* parent) const;

private:
    // The key text, kept so that reading the flag builds no string.
    mutable std::string unlockKey;
    mutable int unlockKeyId = 0;
};
