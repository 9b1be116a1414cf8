#pragma once
// A fresh engine with an object pool, three product kinds (apple, bread and the money piece)
// with their templates, and helpers to spawn products and build collectors and containers.
#include <memory>
#include <string>

#include "characters/DynamicPositionsCollector.h"
#include "characters/Product.h"
#include "characters/ProductData.h"
#include "characters/ProductTemplates.h"
#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "state/DataIdentifier.h"
#include "support/EngineFixture.h"

namespace TestSupport {

class ProductsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = Engine::GameObject::Create("Pool", nullptr, false);
        pool = go->AddComponent<PoolObjects>();
        go->SetActive(true);
        // Away from the origin, so parking in the pool shows in world positions.
        go->transform()->SetPosition({100, 0, 0});
        apple = Kind(1, 5, "Test/Apple");
        bread = Kind(2, 2, "Test/Bread");
        money = Kind(0, 1, "Test/Money", true);
    }
    void TearDown() override {
        Engine::Templates::Clear();
        EngineTest::TearDown();
    }

    static std::shared_ptr<ProductData> Kind(int id, int price, const std::string& templateName,
                                             bool isMoney = false) {
        auto kind = std::make_shared<ProductData>();
        kind->ID = id;
        kind->Price = price;
        kind->templateName = templateName;
        kind->IsMoney = isMoney;
        ProductTemplates::Register(*kind);
        return kind;
    }

    // A product of the kind at the top of the scene at a world position, at full size.
    Product* Spawn(const ProductData& kind, Engine::Vector3 at = {}) {
        Product* p = kind.GenerateObject(nullptr);
        // A reused copy would stay under the pool.
        p->transform()->SetParent(nullptr, true);
        p->transform()->SetPosition(at);
        p->mainRender->SetLocalScale(Engine::Vector3::one());
        return p;
    }

    // A dynamic collector at the origin, one column of `capacity`, products 0.4 apart.
    DynamicPositionsCollector* MakeCollector(int capacity = 10, const std::string& name = "Stack") {
        auto* go = Engine::GameObject::Create(name, nullptr, false);
        auto* c = go->AddComponent<DynamicPositionsCollector>();
        c->rootPosition = Engine::GameObject::Create("Root", go->transform())->transform();
        c->objectDistance = 0.4f;
        c->stackDistance = 0.6f;
        c->maxObjectCanCollect = capacity;
        c->maxObjectInStack = capacity;
        go->SetActive(true);
        return c;
    }

    // An inactive object with an identity, for a container that loads when activated.
    static Engine::GameObject* SavedObject(const std::string& name, const std::string& uniqueId) {
        auto* go = Engine::GameObject::Create(name, nullptr, false);
        go->AddComponent<DataIdentifier>()->UniqueID = uniqueId;
        return go;
    }

    PoolObjects* pool = nullptr;
    std::shared_ptr<ProductData> apple, bread, money;
};

}  // namespace TestSupport
