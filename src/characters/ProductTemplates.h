#pragma once
// Object templates of the product kinds: a root carrying the Product (a MoneyProduct for the
// money kind) with one child, "Body", as its mainRender. Every scale animation of a product acts
// on the body, so the root keeps scale one whatever its flight does to the look.
#include <memory>
#include <vector>

#include "characters/ProductData.h"

namespace Engine {
struct Template;
}

class ProductTemplates {
public:
    // Registers (or replaces) the template named by the kind's templateName.
    static const Engine::Template* Register(const ProductData& kind);
    static void RegisterAll(const std::vector<std::shared_ptr<ProductData>>& kinds);
};
