/*
 * Checks the containers that hold carried products, in two forms: one computes places in columns,
 * the other uses tagged slots in the scene. A product is collected, re-parented and flown to its
 * place; popping hands it to the caller and closes the gap it leaves. The tests pin down the order
 * of these steps against the callbacks, the full marker and the vibration. The fixtures build on
 * each other, adding callback counters, then a fake vibration device or a set of slots.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "characters/DynamicPositionsCollector.h"
#include "characters/FixedPositionsCollector.h"
#include "platform/core/GameObject.h"
#include "platform/outside/Haptics.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "support/ProductsFixture.h"

using namespace Engine;

namespace {

// Adds a third kind with ID 3 beside the apple and the bread, which have the IDs 1 and 2, and
// keeps the callback counts for each test.
class StackCollectorTest : public TestSupport::ProductsTest {
protected:
    void SetUp() override {
        ProductsTest::SetUp();
        carrot = Kind(3, 1, "Test/Carrot");
    }
    // Counts the collector's callbacks.
    void Listen(StackCollector* c) {
        c->OnCollectObject.Add([this] { ++collects; });
        c->OnEmptyObject.Add([this] { ++empties; });
    }
    // A collector with a full marker, after its first frame.
    DynamicPositionsCollector* WithMarker(int capacity) {
        // The marker is attached before the frame runs, because the collector hides it during its
        // first frame. Tests therefore start with the marker hidden.
        DynamicPositionsCollector* c = MakeCollector(capacity);
        c->maxObjectDistance = 0.3f;
        c->maxObject = GameObject::Create("Full", c->transform());
        Frame();
        return c;
    }
    bool MarkerShown(StackCollector* c) { return c->maxObject->activeSelf(); }
    Vector3 Local(Product* p) { return p->transform()->localPosition(); }

    std::shared_ptr<ProductData> carrot;
    int collects = 0, empties = 0;
};

// Level 0 sets both the capacity and the column height to 3, replacing the capacity of 10 given at
// creation.
TEST_F(StackCollectorTest, LevelZeroStacksThreeProductsThenShowsTheFullMarkerAboveTheColumn) {
    DynamicPositionsCollector* c = WithMarker(10);
    c->rootPosition->SetLocalPosition({0, 1, 0});
    EXPECT_FALSE(MarkerShown(c)) << "hidden at the first frame";
    c->SetUpgradeLevel(0);
    EXPECT_EQ(c->maxObjectCanCollect, 3);
    EXPECT_EQ(c->maxObjectInStack, 3);

    std::vector<Product*> carried;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(c->CanCollect());
        carried.push_back(Spawn(*apple, {5, 0, 5}));
        c->Collect(carried.back());
        // The marker appears with the third product, as soon as it is collected and while it is
        // still in flight.
        EXPECT_EQ(MarkerShown(c), i == 2);
    }
    // Waits for the flight time plus a small margin, as the places are exact only after landing.
    // With the root at height 1, the three products rest at 1, 1.4 and 1.8.
    RunFor(c->timeCollect + 0.05f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(carried[i]->transform()->parent(), c->transform());
        EXPECT_NEAR(Vector3::Distance(Local(carried[i]), {0, 1 + 0.4f * i, 0}), 0.0f, 1e-5f) << i;
    }
    EXPECT_FALSE(c->CanCollect());
    // maxObjectDistance + objectDistance x (3 + 1) above the root.
    EXPECT_NEAR(c->maxObject->transform()->localPosition().y, 1 + 0.3f + 1.6f, 1e-5f);
}

TEST_F(StackCollectorTest, ProductsBeyondTheCapacityGoOnInFurtherColumns) {
    DynamicPositionsCollector* c = MakeCollector();
    c->SetUpgradeLevel(0);
    for (int i = 0; i < 5; ++i) c->Collect(Spawn(*apple));
    EXPECT_EQ(c->PlaceOf(3), (Vector3{0, 0, 0.6f}));
    EXPECT_EQ(c->PlaceOf(4), (Vector3{0, 0.4f, 0.6f}));
    RunFor(0.5f);
    EXPECT_NEAR(Vector3::Distance(Local(c->At(4)), {0, 0.4f, 0.6f}), 0.0f, 1e-5f);
    // A column height of 0 stacks everything in one column.
    c->maxObjectInStack = 0;
    // A height of 0 is a special case, not a divisor: index 4 is simply four steps of 0.4 up.
    EXPECT_EQ(c->PlaceOf(4), (Vector3{0, 1.6f, 0}));
}

TEST_F(StackCollectorTest, PopByKindTakesTheMostRecentAndTheProductsAboveDropAtOnce) {
    DynamicPositionsCollector* c = MakeCollector();
    Listen(c);
    Product* a1 = Spawn(*apple);
    Product* b = Spawn(*bread);
    Product* a2 = Spawn(*apple);
    Product* k = Spawn(*carrot);
    for (Product* p : {a1, b, a2, k}) c->Collect(p);
    EXPECT_EQ(collects, 4);
    Frame();  // the flights are under way

    // Of the two apples the upper one, at index 2, is taken. The carrot then moves from index 3 to
    // 2, and the products below stay put.
    EXPECT_EQ(c->Pop(apple->ID), a2);
    EXPECT_EQ(c->At(2), k);
    EXPECT_EQ(Local(k), c->PlaceOf(2)) << "placed at once, its flight cut short";
    EXPECT_FALSE(k->IsMoving());
    EXPECT_EQ(c->CountOf(apple->ID), 1);
    // The keys are the kinds still carried. The values are 0 and hold no quantity, which comes
    // from the count by kind instead. The apple stays listed because one is left.
    EXPECT_EQ(c->CollectedIDs(), (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(a2->transform()->parent(), c->transform()) << "the caller takes it over";
    EXPECT_EQ(empties, 0);

    // A kind not carried: nothing at all happens.
    EXPECT_EQ(c->Pop(99), nullptr);
    EXPECT_EQ(c->Count(), 3);
    EXPECT_EQ(empties, 0);
}

TEST_F(StackCollectorTest, CollectRaisesItsCallbackBeforeTakingTheProduct) {
    DynamicPositionsCollector* c = MakeCollector();
    Product* p = Spawn(*apple, {2, 0, 0});
    // Starts as true so that the test also fails if the callback is never raised.
    bool takenYet = true;
    c->OnCollectObject.Add([&] { takenYet = p->transform()->parent() == c->transform() || c->Count() > 0; });
    c->Collect(p);
    EXPECT_FALSE(takenYet);
    EXPECT_EQ(p->transform()->position(), (Vector3{2, 0, 0})) << "re-parented keeping its world place";
}

// Popping the last product raises the empty callback once. Taking the top of an empty collector
// raises it again each time, unlike popping a kind that is not carried.
TEST_F(StackCollectorTest, EmptyCallbackOnTheLastPopAndOnEveryPopLastOfAnEmptyCollector) {
    DynamicPositionsCollector* c = MakeCollector();
    Listen(c);
    c->Collect(Spawn(*apple));
    c->Collect(Spawn(*bread));
    c->Pop(bread->ID);
    EXPECT_EQ(empties, 0);
    c->Pop(apple->ID);
    EXPECT_EQ(empties, 1);
    EXPECT_TRUE(c->IsEmpty());

    // Three calls on the empty collector bring the count from 1 to 4.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c->PopLast(), nullptr);
    EXPECT_EQ(empties, 4);

    Product* top = Spawn(*bread);
    c->Collect(Spawn(*apple));
    c->Collect(top);
    EXPECT_EQ(c->PopLast(), top);
    EXPECT_EQ(empties, 4);
    // The bread is gone from the list of kinds once its count reaches 0, while the apple below
    // keeps the collector from being empty.
    EXPECT_EQ(c->CountOf(bread->ID), 0);
    EXPECT_EQ(c->CollectedIDs(), (std::map<int, int>{{1, 0}}));
}

// Even positions hold apples and odd ones bread, so a result grouped by kind or reversed would
// differ from the list of collected products.
TEST_F(StackCollectorTest, PopAllHandsOverEverythingBottomFirst) {
    DynamicPositionsCollector* c = WithMarker(5);
    Listen(c);
    std::vector<Product*> carried;
    for (int i = 0; i < 5; ++i) {
        carried.push_back(Spawn(i % 2 ? *bread : *apple));
        c->Collect(carried.back());
    }
    EXPECT_TRUE(MarkerShown(c));
    EXPECT_EQ(c->PopAll(), carried);
    EXPECT_TRUE(c->IsEmpty());
    EXPECT_TRUE(c->CollectedIDs().empty());
    EXPECT_EQ(c->CountOf(apple->ID), 0);
    EXPECT_FALSE(MarkerShown(c));
    EXPECT_EQ(empties, 1);
    EXPECT_TRUE(c->PopAll().empty());
    EXPECT_EQ(empties, 2) << "raised also when it was empty";
}

// Clearing differs from taking everything: the products go to the pool, no empty callback is
// raised and the full marker keeps its state. Code that relies on either has to handle it itself.
TEST_F(StackCollectorTest, ClearReturnsEveryProductToThePoolBottomFirstWithoutCallbacks) {
    DynamicPositionsCollector* c = WithMarker(3);
    Listen(c);
    std::vector<Product*> carried;
    for (int i = 0; i < 3; ++i) {
        carried.push_back(Spawn(*apple));
        c->Collect(carried.back());
    }
    c->Clear();
    EXPECT_TRUE(c->IsEmpty());
    EXPECT_EQ(c->CountOf(apple->ID), 0);
    EXPECT_EQ(empties, 0);
    EXPECT_TRUE(MarkerShown(c)) << "the marker is not touched";
    EXPECT_EQ(pool->QueuedCount("Test/Apple"), 3u);
    // The pool hands copies back in the order they were returned.
    for (Product* p : carried) EXPECT_EQ(apple->GenerateObject(nullptr), p);
}

// Changing the level compares the new capacity with what is already carried. Five products are
// below the limit of 10, fill level 2 exactly, and leave room again at level 3.
TEST_F(StackCollectorTest, UpgradeLevelSetsCapacityAndColumnAndRefreshesTheMarker) {
    DynamicPositionsCollector* c = WithMarker(10);
    for (int i = 0; i < 5; ++i) c->Collect(Spawn(*apple));
    EXPECT_FALSE(MarkerShown(c));
    c->SetUpgradeLevel(2);
    EXPECT_EQ(c->maxObjectCanCollect, 5);
    EXPECT_EQ(c->maxObjectInStack, 5);
    EXPECT_TRUE(MarkerShown(c));
    c->SetUpgradeLevel(3);
    EXPECT_FALSE(MarkerShown(c));
}

// Stands in for the device and counts impulses. With a log set, each impulse also adds a 1, so its
// order among other callbacks can be read. The log belongs to the test.
struct CountingHaptics : Haptics {
    int impulses = 0;
    std::vector<int>* log = nullptr;
    void HeavyImpulse() override {
        ++impulses;
        if (log) log->push_back(1);
    }
};

class VibratingCollectorTest : public StackCollectorTest {
protected:
    void SetUp() override {
        StackCollectorTest::SetUp();
        for (const char* name : {"DataManager", "GameManager"}) {
            // Created inactive, so the component is in place before the object is switched on. The
            // data manager is fully active before the game manager is created.
            auto* go = GameObject::Create(name, nullptr, false);
            if (std::string(name) == "DataManager")
                go->AddComponent<DataManager>();
            else
                go->AddComponent<GameManager>();
            go->SetActive(true);
        }
        Haptics::SetCurrent(&haptics);
    }
    void TearDown() override {
        // The fake is a member of this fixture, so the global pointer is cleared before the
        // fixture goes away.
        Haptics::SetCurrent(nullptr);
        StackCollectorTest::TearDown();
    }
    CountingHaptics haptics;
};

// Impulses come at two moments: when a flight ends and when a pop really returns a product. The
// running total is two landings plus two pops, and it stays at 4 to the end.
TEST_F(VibratingCollectorTest, TheDeviceVibratesWhenAProductLandsAndOnEveryPop) {
    DynamicPositionsCollector* c = MakeCollector();
    c->canVibrate = true;
    std::vector<int> order;  // 1: vibration, 2: empty callback
    haptics.log = &order;
    c->OnEmptyObject.Add([&] { order.push_back(2); });

    c->Collect(Spawn(*apple));
    c->Collect(Spawn(*bread));
    EXPECT_EQ(haptics.impulses, 0) << "not before landing";
    RunFor(c->timeCollect + 0.05f);
    EXPECT_EQ(haptics.impulses, 2);

    EXPECT_EQ(c->Pop(99), nullptr);
    EXPECT_EQ(haptics.impulses, 2) << "a kind not carried: no vibration";
    c->PopLast();
    EXPECT_EQ(haptics.impulses, 3);
    // Discards the earlier impulses, so the log shows only the pop that empties the collector.
    order.clear();
    c->Pop(apple->ID);
    EXPECT_EQ(order, (std::vector<int>{2, 1})) << "the empty callback comes before the pop vibration";
    // The empty callback is raised here too, but no impulse follows because no product was
    // returned.
    c->PopLast();
    EXPECT_EQ(haptics.impulses, 4) << "nothing taken, nothing felt";
    c->Collect(Spawn(*apple));
    // The taker moves what it got; here it goes back to the pool, which ends its flight.
    for (Product* p : c->PopAll()) p->Recyle();
    EXPECT_EQ(haptics.impulses, 4) << "PopAll does not vibrate";

    // A collector that may not vibrate (a customer's) never does.
    DynamicPositionsCollector* quiet = MakeCollector(10, "Customer");
    // The vibration flag is left at its default here, and neither the landing nor the pop adds to
    // the count.
    quiet->Collect(Spawn(*apple));
    RunFor(0.5f);
    quiet->PopLast();
    EXPECT_EQ(haptics.impulses, 4);
}

class FixedCollectorTest : public StackCollectorTest {
protected:
    // Three tagged slots, the third nested under the second, in a turned and moved collector.
    FixedPositionsCollector* MakeFixed() {
        // Kept inactive until the slots have been gathered, so the collector wakes with its places
        // known. The move and the quarter turn make local and world positions differ, which
        // exposes a mix-up of the two.
        auto* go = GameObject::Create("Car", nullptr, false);
        go->transform()->SetPosition({10, 0, 0});
        go->transform()->SetEulerAngles({0, 90, 0});
        auto slot = [](Transform* parent, Vector3 at) {
            auto* s = GameObject::Create("Slot", parent);
            s->SetTag("ProductSlot");
            s->transform()->SetLocalPosition(at);
            return s->transform();
        };
        slots.push_back(slot(go->transform(), {0, 0, 1}));
        slots.push_back(slot(go->transform(), {0, 0, 2}));
        // A child without the tag, which the search must pass over.
        GameObject::Create("Untagged", go->transform());
        // Its parent is the second slot at z 2, so a local height of 1 puts it at (0, 1, 2) in the
        // collector's space.
        slots.push_back(slot(slots[1], {0, 1, 0}));
        auto* c = go->AddComponent<FixedPositionsCollector>();
        c->GetPositions();
        go->SetActive(true);
        return c;
    }
    std::vector<Transform*> slots;
};

// The capacity is the number of slots found. Products take the slots in hierarchy order, and after
// a pop each later product moves one slot forward.
TEST_F(FixedCollectorTest, ProductsFillTheTaggedSlotsAndCloseUpWhenOneIsTaken) {
    FixedPositionsCollector* c = MakeFixed();
    ASSERT_EQ(c->collectPositions.size(), 3u);
    // The order matters as much as the number, since a product's index selects its slot.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(c->collectPositions[i].Get(), slots[i]);

    Product* a = Spawn(*apple);
    Product* b = Spawn(*bread);
    Product* k = Spawn(*carrot);
    for (Product* p : {a, b, k}) c->Collect(p);
    EXPECT_FALSE(c->CanCollect());
    RunFor(0.5f);
    // The nested slot's place, expressed in the collector's space.
    EXPECT_NEAR(Vector3::Distance(k->transform()->position(), slots[2]->position()), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(Local(k), {0, 1, 2}), 0.0f, 1e-4f);

    // Taking the first product moves the bread to the first slot and the carrot from the nested
    // slot to the second, both at once and without a flight.
    EXPECT_EQ(c->Pop(apple->ID), a);
    EXPECT_EQ(Local(b), (Vector3{0, 0, 1}));
    // The slot's own local position, as the game places it (slots are direct children).
    EXPECT_EQ(Local(k), (Vector3{0, 0, 2}));
    EXPECT_TRUE(c->CanCollect());
}

}  // namespace
