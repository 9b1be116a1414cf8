/*
 * Builds the small shop world that the bot tests share and leaves it running. SetUp works in
 * dependency order: data store and walkable floor first, then the bubble layer and the templates,
 * then the mart made from the kinds, and one frame at the end so that a test starts on a live
 * scene. Parts that are configured from outside are created inactive, filled in and then switched
 * on. Tests add actors on top: MakeCustomer places a single buyer with a fixed list, while Manager
 * returns a customer manager that is still inactive, so its fields can be changed before it
 * starts.
 */
#pragma once
// A small mart for customers: the stations fixture (pool, kinds, trays, money heap) plus the data
// store, a navigation floor, a mart manager with shelves and a cashier desk, a follower layer
// whose bubbles record what they were asked to show, a customer template with two body models
// and a customer manager with two exit points.
#include <string>
#include <vector>

#include "bots/CustomerBot.h"
#include "bots/CustomerBotStates.h"
#include "bots/CustomerManager.h"
#include "characters/CharacterAnimationController.h"
#include "characters/EmojiBubble.h"
#include "characters/ProductsManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavMeshSurface.h"
#include "state/DataIdentifier.h"
#include "state/DataManager.h"
#include "stations/CashierDesk.h"
#include "stations/MartManager.h"
#include "stations/StationTemplates.h"
#include "stations/StationsFixture.h"
#include "stations/StoreShelf.h"
#include "ui/world/OrderBubble.h"

namespace BotsTestSupport {

using namespace Engine;

// The order bubble and the emoji bubble in one widget: it records what it shows.
class TestBubble : public RecylableObject, public IOrderBubble, public IEmojiBubble {
public:
    // Appends one text per call, so a test can read the whole history in order. An order for
    // product 1 with 2 of 3 taken becomes "1:2/3"; a null order or one without a product becomes
    // "none".
    void UpdateOrder(const std::shared_ptr<ProductRequirement>& order) override {
        shown.push_back(order && order->Product ? std::to_string(order->Product->ID) + ":" +
                                                      std::to_string(order->CurrentQuantity) + "/" +
                                                      std::to_string(order->TotalQuantity)
                                                : "none");
    }
    void SetEmoji(EmojiType type) override { emoji = static_cast<int>(type); }
    std::vector<std::string> shown;
    // Holds the last emoji asked for, and -1 until the first. Nothing here resets it or the texts
    // above, so a bubble reused from the pool still has its earlier record.
    int emoji = -1;
};

// Stands in for the HUD's follower layer: it takes the bubble from the pool and ignores the
// transform to follow, so bubbles are not positioned in tests that use it. A null template gives a
// null bubble.
class TestLayer : public Behaviour, public IEmojiBubbleLayer {
public:
    RecylableObject* SpawnControlPositionUI(const Template* tmpl, Transform*) override {
        return tmpl ? PoolObjects::Ins()->SpawnObject(tmpl) : nullptr;
    }
};

class CustomerTest : public TestSupport::StationsTest {
protected:
    void SetUp() override {
        StationsTest::SetUp();
        // A fixed seed makes the random draws repeat from run to run.
        Random::InitState(11);
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        data = dataObject->AddComponent<DataManager>();
        dataObject->SetActive(true);

        surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        NavMeshBuildInput floor;
        floor.AddFloorRect({0, 0, 0}, {40, 40});
        // A failure leaves SetUp here, and GoogleTest then skips the test body, so no test runs on
        // a floor that was not built.
        ASSERT_TRUE(surface->BuildFromInput(floor));

        EmojiBubbles::SetLayer(GameObject::Create("Layer")->AddComponent<TestLayer>());
        bubbleTemplate =
            Templates::Register({"Test/Bubble", [](GameObject& root) { root.AddComponent<TestBubble>(); }});
        for (const char* name : {"Test/BodyA", "Test/BodyB"})
            bodies.push_back(Templates::Register({name, [](GameObject& root) {
                                                      root.AddComponent<Animator>();
                                                      root.AddComponent<CharacterAnimationController>();
                                                  }}));
        // The builder captures the fixture because BuildCustomer reads the bubble template and the
        // bodies, both set just above. It must therefore not run once the fixture is gone.
        customerTemplate =
            Templates::Register({"Test/Customer", [this](GameObject& root) { BuildCustomer(root); }});

        // The first argument is the product ID. Saved orders written by hand in the tests refer to
        // cheese as 3, so it has to stay in step with them.
        cheese = Kind(3, 4, "Test/Cheese");
        // A locked kind is not offered to customers, so all three are unlocked before anything
        // asks for shelves.
        for (auto* kind : {apple.get(), bread.get(), cheese.get()}) kind->SetIsUnlocked(true);
        BuildMart();
        Frame();
    }
    void TearDown() override {
        // The event is static and outlives the fixture. Clearing it keeps handlers added during
        // one test from being called in the next.
        DataManager::OnUsedCoinNumChange.Clear();
        StationsTest::TearDown();
    }

    void BuildCustomer(GameObject& root) {
        auto* agent = root.AddComponent<NavMeshAgent>();
        agent->SetStoppingDistance(0.2f);
        agent->SetSpeed(6.0f);
        root.AddComponent<BotMover>();
        auto* c = root.AddComponent<CustomerBot>();
        // Both limits get the same capacity, so one stack may hold the full load. The longest list
        // the manager tests accept is four lines of four units, 16 pieces, which is just what the
        // big carrier takes.
        auto carrier = [&root](const char* name, int capacity) {
            auto* go = GameObject::Create(name, root.transform());
            auto* s = go->AddComponent<DynamicPositionsCollector>();
            s->rootPosition = GameObject::Create("Root", go->transform())->transform();
            s->maxObjectCanCollect = s->maxObjectInStack = capacity;
            s->objectDistance = 0.3f;
            return s;
        };
        c->smallCollector = carrier("Small", 3);
        c->bigCollector = carrier("Big", 16);
        auto child = [&root](const char* name, Vector3 at) {
            auto* t = GameObject::Create(name, root.transform())->transform();
            t->SetLocalPosition(at);
            return t;
        };
        c->packagingBoxPosition = child("BoxHold", {0, 1, 0.5f});
        c->cashPosition = child("Cash", {0, 1, 0});
        c->requirementFollowTarget = child("Follow", {0, 2.5f, 0});
        c->modelParent = child("Models", {});
        // Emoji and order bubble follow the same point, so moving this one target moves both.
        c->emojiFollowTarget = c->requirementFollowTarget;
        c->emojiTemplate = bubbleTemplate;
        c->uiRequirementTemplate = bubbleTemplate;
        c->models = bodies;
    }

    // A shelf of `places` waiting places at `at`, holding `products` of the kind.
    StoreShelf* Shelf(const ProductData& kind, Vector3 at, int products, int places = 3) {
        auto* tray = Tray(kind, 8, products, at);
        // Created inactive so that the tray and the waiting places are set before the shelf
        // starts.
        auto* go = GameObject::Create("Shelf", nullptr, false);
        go->transform()->SetPosition(at);
        auto* shelf = go->AddComponent<StoreShelf>();
        shelf->container = tray;
        for (int i = 0; i < places; ++i) {
            auto* place = GameObject::Create("Place", go->transform());
            // Places stand side by side, one unit apart and one unit in front. For the shelf at
            // (-6, 0, 6) they are at x -6, -5 and -4 with z 5, clear of the next shelf's first
            // place at x 0.
            place->transform()->SetLocalPosition({static_cast<float>(i), 0, -1.0f});
            shelf->queuePositions.emplace_back(place->transform());
        }
        go->SetActive(true);
        return shelf;
    }

    void BuildMart() {
        appleShelf = Shelf(*apple, {-6, 0, 6}, 6);
        breadShelf = Shelf(*bread, {0, 0, 6}, 6);
        cheeseShelf = Shelf(*cheese, {6, 0, 6}, 6);

        auto* deskObject = GameObject::Create("Desk", nullptr, false);
        deskObject->transform()->SetPosition({0, 0, -4});
        desk = deskObject->AddComponent<CashierDesk>();
        desk->packagingBoxTemplate = StationTemplates::RegisterPackagingBox();
        desk->packagingBoxPosition = GameObject::Create("BoxAt", deskObject->transform())->transform();
        for (int i = 0; i < 4; ++i) {
            auto* place = GameObject::Create("Place", deskObject->transform());
            // The desk's queue runs away from it in a line: with the desk at z -4 the four places
            // are at z -5, -6, -7 and -8.
            place->transform()->SetLocalPosition({0, 0, -1.0f - static_cast<float>(i)});
            desk->queuePositions.emplace_back(place->transform());
        }
        heap = MoneyHeap({3, 0, -4});
        desk->moneyContainer = heap;
        deskObject->SetActive(true);

        auto* martObject = GameObject::Create("Mart", nullptr, false);
        mart = martObject->AddComponent<MartManager>();
        mart->cashierDesks.emplace_back(desk);
        for (StoreShelf* s : {appleShelf, breadShelf, cheeseShelf}) mart->stores.emplace_back(s);
        martObject->SetActive(true);

        auto* catalogueObject = GameObject::Create("Products", nullptr, false);
        catalogue = catalogueObject->AddComponent<ProductsManager>();
        catalogue->productDatas = {apple, bread, cheese};
        catalogueObject->SetActive(true);
    }

    // An inactive manager over the three shelves with exits at (-15, 0, -15) and (15, 0, -15).
    CustomerManager* Manager(std::vector<int> thresholds = {0}, const std::string& id = kManagerId) {
        auto* go = GameObject::Create("Customers", nullptr, false);
        // The ID is the tail of the key under which the manager saves. Two managers made with the
        // same ID read the same save, which the restore tests rely on.
        go->AddComponent<DataIdentifier>()->UniqueID = id;
        auto* m = go->AddComponent<CustomerManager>();
        // The wait before saved customers are restored. Tests run 0.6 s to be past it.
        m->timeDelay = 0.5f;
        m->maxCustomerByUsedCoin = std::move(thresholds);
        m->customerTemplates = {customerTemplate};
        for (StoreShelf* s : {appleShelf, breadShelf, cheeseShelf}) m->storeShelfs.emplace_back(s);
        for (Vector3 at : {Vector3{-15, 0, -15}, Vector3{15, 0, -15}}) {
            auto* t = GameObject::Create("Exit")->transform();
            t->SetPosition(at);
            m->customerHomePositions.emplace_back(t);
        }
        auto* spawn = GameObject::Create("Spawn")->transform();
        spawn->SetPosition({0, 0, -15});
        m->customerSpawnPositions.emplace_back(spawn);
        return m;
    }

    // A customer from the pool at `at` with lines of (kind, taken, wanted), reset and buying.
    CustomerBot* MakeCustomer(Vector3 at, std::vector<std::tuple<const ProductData*, int, int>> lines) {
        auto* c = pool->SpawnObject<CustomerBot>(customerTemplate, at, nullptr);
        ProductRequirementList orders;
        for (auto [kind, taken, wanted] : lines)
            orders.push_back(std::make_shared<ProductRequirement>(kind, taken, wanted));
        c->SetOrders(std::move(orders));
        // The reset starts the buying, so the orders have to be set before it.
        c->ResetStates();
        return c;
    }
    // Gives null while the customer shows no order, for example once it has joined the queue.
    static TestBubble* Bubble(CustomerBot* c) {
        return c->OrderDisplay() ? c->OrderDisplay()->GetComponent<TestBubble>() : nullptr;
    }

    static constexpr const char* kManagerId = "0000000000000000000000000000c057";

    // The raw pointers below refer to scene objects and registered templates; the fixture does not
    // delete them. Only the product kind is held by shared ownership.
    DataManager* data = nullptr;
    NavMeshSurface* surface = nullptr;
    const Template* bubbleTemplate = nullptr;
    const Template* customerTemplate = nullptr;
    std::vector<const Template*> bodies;
    std::shared_ptr<ProductData> cheese;
    StoreShelf *appleShelf = nullptr, *breadShelf = nullptr, *cheeseShelf = nullptr;
    CashierDesk* desk = nullptr;
    MoneyContainer* heap = nullptr;
    MartManager* mart = nullptr;
    ProductsManager* catalogue = nullptr;
};

}  // namespace BotsTestSupport
