#pragma once
// Stations under test: product kinds and a pool (ProductsTest), fixed and money containers, and a
// small customer that walks straight to its destination, passes its 0.1 s interaction check only
// there, carries products and catches its box with a 0.5 s jump.
#include <string>
#include <vector>

#include "characters/DynamicPositionsCollector.h"
#include "foundation/DelayCaller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/ICustomer.h"
#include "stations/MoneyContainer.h"
#include "stations/PackagingBox.h"
#include "support/ProductsFixture.h"

namespace TestSupport {

class TestCustomer : public Engine::Behaviour, public ICustomer {
public:
    float walkSpeed = 4.0f;  // units per second
    Engine::Ref<DynamicPositionsCollector> carrier;
    Engine::Ref<Engine::Transform> hands;
    Engine::Ref<Engine::Transform> cashPosition;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<PackagingBox> box;  // the box it caught
    int destinations = 0;           // SetDestination calls
    bool boxLanded = false;

    void SetDestination(Engine::Transform* destination) override {
        target = destination;
        ++destinations;
    }
    bool CanInteraction() override { return caller.Call() && Reached(); }
    StackCollector* Collector() override { return carrier.Get(); }
    void GoHome(PackagingBox* packed, CashCallback callback) override {
        box = packed;
        packed->transform()->SetParent(hands.Get(), true);
        onCaught = std::move(callback);
        Engine::Ref<TestCustomer> self(this);
        packed->LocalJump({}, 0.5f, 1.0f, [self] {
            TestCustomer* c = self.Get();
            if (!c) return;
            c->boxLanded = true;
            CashCallback paid = std::move(c->onCaught);
            if (paid) paid(c->cashPosition.Get());
        });
    }

    bool Reached() const {
        Engine::Transform* t = target.Get();
        return !t || Engine::Vector3::Distance(transform()->position(), t->position()) < 0.01f;
    }
    void Update() override {
        Engine::Transform* t = target.Get();
        if (!t) return;
        Engine::Vector3 to = t->position() - transform()->position();
        float step = walkSpeed * Engine::Time::deltaTime();
        float distance = to.magnitude();
        transform()->SetPosition(distance <= step ? t->position()
                                                  : transform()->position() + to * (step / distance));
    }

private:
    CashCallback onCaught;
    DelayCaller caller{0.1f};
};

class StationsTest : public ProductsTest {
protected:
    // A started fixed container of `slots` slots along x at `at`, optionally with products.
    FixedPositionProductContainer* Tray(const ProductData& kind, int slots, int products = 0,
                                        Engine::Vector3 at = {}, const std::string& id = {}) {
        auto* go = SavedObject("Tray", id.empty() ? NextId() : id);
        go->transform()->SetPosition(at);
        for (int i = 0; i < slots; ++i) {
            auto* s = Engine::GameObject::Create("Slot", go->transform());
            s->SetTag("ProductSlot");
            s->transform()->SetLocalPosition({0.5f * static_cast<float>(i), 0.5f, 0});
        }
        auto* c = go->AddComponent<FixedPositionProductContainer>();
        c->GetPositions();
        c->productData = &kind;
        c->isOutput = true;
        c->isInput = true;
        go->SetActive(true);
        Frame();
        for (int i = 0; i < products; ++i) c->GenerateObject();
        return c;
    }

    MoneyContainer* MoneyHeap(Engine::Vector3 at = {5, 0, 0}) {
        auto* go = SavedObject("Heap", NextId());
        go->transform()->SetPosition(at);
        auto* heap = go->AddComponent<MoneyContainer>();
        heap->productData = money.get();
        heap->rowCount = 2;
        heap->colCount = 2;
        heap->distanceX = heap->distanceY = heap->distanceZ = 0.3f;
        go->SetActive(true);
        return heap;
    }

    // A customer at `at` carrying products of the given kinds (first collected first).
    TestCustomer* Customer(Engine::Vector3 at, const std::vector<const ProductData*>& goods = {}) {
        auto* go = Engine::GameObject::Create("Customer", nullptr, false);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<TestCustomer>();
        auto* stackObject = Engine::GameObject::Create("Stack", go->transform());
        auto* stack = stackObject->AddComponent<DynamicPositionsCollector>();
        stack->rootPosition = Engine::GameObject::Create("Root", stackObject->transform())->transform();
        stack->maxObjectCanCollect = stack->maxObjectInStack = 20;
        stack->objectDistance = 0.3f;
        c->carrier = stack;
        c->hands = Engine::GameObject::Create("Hands", go->transform())->transform();
        c->cashPosition = Engine::GameObject::Create("Cash", go->transform())->transform();
        go->SetActive(true);
        for (const ProductData* kind : goods) stack->Collect(Spawn(*kind, at));
        return c;
    }

    // Runs frames until `done` holds or `limit` seconds of game time have passed; returns the game
    // time at which it held (or a negative number).
    template <typename F>
    float RunUntil(F done, float limit, float dt = 1.0f / 60.0f) {
        float end = Engine::Time::time() + limit;
        while (Engine::Time::time() < end) {
            Frame(dt);
            if (done()) return Engine::Time::time();
        }
        return -1.0f;
    }

    std::string NextId() {
        std::string id = std::to_string(++ids);
        return std::string(32 - id.size(), '0') + id;
    }
    int ids = 0;
};

}  // namespace TestSupport
