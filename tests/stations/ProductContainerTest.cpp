/*
 * Checks how product containers place, count, hand over and save their products, for piles without
 * a slot limit, shelves with fixed slots and money heaps. Dynamic() and Fixed() return a container
 * that is set up but not started; Started() then activates it and runs the frame in which it loads
 * its saved count. The tests push, generate and pop products directly, and call OnPlayerEnter and
 * OnPlayerStay themselves in place of a walking player. Fixed() always uses the identity kId and
 * Dynamic() does by default, so such containers share one saved count, and a loop has to clear or
 * overwrite it between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DynamicPositionsCollector.h"
#include "platform/core/DevMode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "stations/DynamicPositionProductContainer.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/MoneyContainer.h"
#include "stations/ProductBox.h"
#include "stations/StaticMoneyContainer.h"
#include "support/LogCapture.h"
#include "support/ProductsFixture.h"

using namespace Engine;

namespace {

const std::string kId = "0123456789abcdef0123456789abcdef";
// Built from kId, so it must stay below it: variables in one source file are initialised in the
// order of their definitions.
const std::string kCountKey = "PRODUCT_COUNT" + kId;

class ContainerTest : public TestSupport::ProductsTest {
protected:
    // A dynamic container of 2 rows x 3 columns at (10, 0, 0), not started yet.
    template <typename T = DynamicPositionProductContainer>
    T* Dynamic(const ProductData& kind, bool output, bool input, const std::string& id = kId) {
        // Nothing is loaded until Started(), so a test can still change fields, such as
        // defaultMoney, after this helper returns.
        auto* go = SavedObject("Pile", id);
        go->transform()->SetPosition({10, 0, 0});
        auto* c = go->AddComponent<T>();
        c->productData = &kind;
        c->isOutput = output;
        c->isInput = input;
        c->rowCount = 2;
        c->colCount = 3;
        c->distanceX = 1.0f;
        c->distanceY = 0.5f;
        c->distanceZ = 2.0f;
        return c;
    }
    // A fixed container with `slots` slots one unit apart along x, not started yet.
    FixedPositionProductContainer* Fixed(const ProductData& kind, int slots, bool output = false,
                                         bool input = true) {
        auto* go = SavedObject("Shelf", kId);
        go->transform()->SetPosition({0, 0, 5});
        for (int i = 0; i < slots; ++i) {
            auto* s = GameObject::Create("Slot", go->transform());
            s->SetTag("ProductSlot");
            s->transform()->SetLocalPosition({static_cast<float>(i), 1, 0});
            // The slots are turned by 30 degrees, so a test can tell whether a product took the
            // slot's rotation or merely its position.
            s->transform()->SetLocalEulerAngles({0, 30, 0});
        }
        auto* c = go->AddComponent<FixedPositionProductContainer>();
        c->GetPositions();
        c->productData = &kind;
        c->isOutput = output;
        c->isInput = input;
        return c;
    }
    static void Start(ProductContainer* c) { c->gameObject()->SetActive(true); }
    void Started(ProductContainer* c) {
        Start(c);
        Frame();
    }
    // Gives -1 for a key that was never written, which tells no save apart from a saved count of
    // 0.
    int Saved() { return PlayerPrefs::GetInt(kCountKey, -1); }
    static bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; }
};

// The place expected for the product generated when the pile already holds `index` products,
// relative to the pile's own position.
struct Cell {
    int index;
    Vector3 local;  // row along x, column along z, layer along y
};

// The column changes fastest, then the row, then the layer. With 2 rows and 3 columns, index 4 is
// row 1, column 1, layer 0, so x = -0.5 + 1 = 0.5 and z = -0.5 + 2 = 1.5; index 6 opens layer 1 at
// y = 0.5.
TEST_F(ContainerTest, DynamicContainerFillsRowsThenColumnsThenLayers) {
    auto* c = Dynamic(*apple, false, true);
    Started(c);
    // x = 1 x (1 - 2) x 0.5 + row; z = 0.5 x (1 - 3) x 0.5 + 2 x column (the z centring uses the
    // vertical spacing); y = 0.5 x layer.
    const Cell cells[] = {{0, {-0.5f, 0, -0.5f}},   {1, {-0.5f, 0, 1.5f}}, {2, {-0.5f, 0, 3.5f}},
                          {3, {0.5f, 0, -0.5f}},    {4, {0.5f, 0, 1.5f}},  {5, {0.5f, 0, 3.5f}},
                          {6, {-0.5f, 0.5f, -0.5f}}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.index);
        ASSERT_EQ(c->ProductCount(), cell.index);
        EXPECT_TRUE(c->CanPushProduct());
        Product* p = c->GenerateObject();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Near(p->transform()->position(), Vector3{10, 0, 0} + cell.local));
    }
    // The grid turns with the container.
    c->transform()->SetEulerAngles({0, 90, 0});
    // Seven products are in, so the next one is index 7: column 1 of layer 1, at (-0.5, 0.5, 1.5)
    // before the turn.
    EXPECT_TRUE(Near(c->GetGenerateWorldPosition(),
                     Vector3{10, 0, 0} + Quaternion::Euler(0, 90, 0) * Vector3{-0.5f, 0.5f, 1.5f}));
    EXPECT_NEAR(c->GetGenerateWorldRotation().y, 90.0f, 1e-3f);
    c->SetMaxCapcity(1);
    EXPECT_TRUE(c->CanPushProduct()) << "a dynamic pile has no limit";
}

TEST_F(ContainerTest, FixedCapacityIsTheSlotCountUnlessGivenBeforeOrAfterLoading) {
    struct Case {
        const char* name;
        int givenBefore;  // -1: none
        int givenAfter;
        int expected;
    };
    // A given capacity counts only up to the number of slots, so 9 on 6 slots gives 6. Set before
    // loading, it must survive the load.
    for (const Case& k : {Case{"slots", -1, -1, 6}, Case{"before the first frame", 4, -1, 4},
                          Case{"after loading", -1, 4, 4}, Case{"more than the slots", 9, -1, 6}}) {
        SCOPED_TRACE(k.name);
        // The containers share one identity, so without this the next case would load the products
        // saved by the one before.
        prefs.DeleteAll();
        auto* c = Fixed(*apple, 6);
        if (k.givenBefore >= 0) c->SetMaxCapcity(k.givenBefore);
        Started(c);
        if (k.givenAfter >= 0) c->SetMaxCapcity(k.givenAfter);
        ProductRequirement shown = c->GetCurrentOrder();
        EXPECT_EQ(shown.Product, apple.get());
        EXPECT_EQ(shown.CurrentQuantity, 0);
        EXPECT_EQ(shown.TotalQuantity, k.expected);
        for (int i = 0; i < k.expected; ++i) {
            EXPECT_TRUE(c->CanPushProduct());
            c->GenerateObject();
        }
        // With a capacity of 4, two of the six slots stay free, yet pushing is refused: the
        // capacity decides, not the free slots.
        EXPECT_FALSE(c->CanPushProduct()) << "refused even where a slot is left";
        EXPECT_EQ(c->GetCurrentOrder().CurrentQuantity, k.expected);
        Object::Destroy(c->gameObject());
        Frame();
    }
}

TEST_F(ContainerTest, APushedProductFliesToTheNextSlotAndComesOutFirst) {
    auto* c = Fixed(*apple, 4);
    Started(c);
    c->GenerateObject();
    c->GenerateObject();
    Product* p = Spawn(*apple, {-3, 0, 0});
    c->Push(p);
    EXPECT_EQ(p->transform()->parent(), c->transform());
    // The product belongs to the container and is counted in the save as soon as Push() returns;
    // only its movement takes the time that follows.
    EXPECT_EQ(Saved(), 3);
    RunFor(0.55f);
    Transform* slot2 = c->productSlots[2].Get();
    EXPECT_TRUE(Near(p->transform()->position(), slot2->position()));
    EXPECT_NEAR(Quaternion::Angle(p->transform()->rotation(), slot2->rotation()), 0.0f, 0.05f);
    EXPECT_EQ(c->PopLastObject(), p);
    EXPECT_EQ(Saved(), 2);
    EXPECT_EQ(p->transform()->parent(), c->transform()) << "stays until its receiver takes it";
}

TEST_F(ContainerTest, GeneratingFromAPointFliesTheProductIn) {
    auto* c = Dynamic(*apple, true, false);
    Started(c);
    auto* machine = GameObject::Create("Out");
    machine->transform()->SetPosition({0, 2, 0});
    Product* p = c->GenerateObject(machine->transform());
    EXPECT_TRUE(Near(p->transform()->position(), {0, 2, 0})) << "starts at the given point";
    EXPECT_EQ(c->ProductCount(), 1);
    EXPECT_EQ(Saved(), 1);
    RunFor(0.55f);
    EXPECT_TRUE(Near(p->transform()->position(), {9.5f, 0, -0.5f}));
    EXPECT_EQ(p->mainRender->localScale(), Vector3::one());
}

TEST_F(ContainerTest, AnOutputGivesOneProductPerTickFromTheFirstTick) {
    auto* c = Dynamic(*apple, true, false);
    Started(c);
    for (int i = 0; i < 3; ++i) c->GenerateObject();
    DynamicPositionsCollector* player = MakeCollector(2, "Player");
    c->OnPlayerEnter();
    Product* top = c->At(2);
    c->OnPlayerStay(player, {});
    EXPECT_EQ(player->Count(), 1);
    EXPECT_EQ(player->At(0), top);
    EXPECT_EQ(c->ProductCount(), 2);
    EXPECT_EQ(Saved(), 2);
    c->OnPlayerStay(player, {});
    // The stack has room for 2, so the third call moves nothing and 3 - 2 = 1 product stays.
    c->OnPlayerStay(player, {});
    EXPECT_EQ(player->Count(), 2) << "nothing more once the stack is full";
    EXPECT_EQ(c->ProductCount(), 1);
}

TEST_F(ContainerTest, AnInputTakesOnlyItsKindAndOnlyHalfASecondAfterThePlayerEntered) {
    auto* c = Dynamic(*apple, false, true);
    Started(c);
    DynamicPositionsCollector* player = MakeCollector(10, "Player");
    Product* a1 = Spawn(*apple);
    Product* b = Spawn(*bread);
    Product* a2 = Spawn(*apple);
    for (Product* p : {a1, b, a2}) player->Collect(p);
    // A second passes before the entry, so a wait counted from the start of the scene would
    // already be over and would show up as early apples.
    RunFor(1.0f);
    c->OnPlayerEnter();
    EXPECT_FLOAT_EQ(c->timePlayerEnter, Time::time());
    std::vector<int> taken;
    // The ticks come about 0.1 s apart, from 0 to 0.7 s after the entry. The first five fall
    // inside the half second; those at 0.5 and 0.6 s take one apple each, and the last finds only
    // bread.
    for (int tick = 0; tick < 8; ++tick) {
        c->OnPlayerStay(player, {});
        taken.push_back(c->ProductCount());
        RunFor(0.1f);
    }
    // Nothing for the first half second, then one apple per tick until the apples run out.
    EXPECT_EQ(taken, (std::vector<int>{0, 0, 0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(c->At(0), a2) << "the most recent apple first";
    // The bread lay between the two apples, so a1 was taken from beneath it and the bread stayed.
    EXPECT_EQ(player->Count(), 1);
    EXPECT_EQ(player->At(0), b);
}

TEST_F(ContainerTest, AFixedInputIsNotHeldBackAfterThePlayerEnters) {
    auto* c = Fixed(*apple, 3);
    Started(c);
    DynamicPositionsCollector* player = MakeCollector(10, "Player");
    for (int i = 0; i < 4; ++i) player->Collect(Spawn(*apple));
    RunFor(1.0f);
    c->OnPlayerEnter();
    // A fixed input leaves the entry time at 0, so the four ticks below can take products though
    // no time passes between them.
    EXPECT_EQ(c->timePlayerEnter, 0.0f);
    for (int tick = 0; tick < 4; ++tick) c->OnPlayerStay(player, {});
    EXPECT_EQ(c->ProductCount(), 3) << "one per tick up to its limit";
    EXPECT_EQ(player->Count(), 1);
}

TEST_F(ContainerTest, TheMoneyHeapGivesThreePiecesPerTickWithNoWait) {
    auto* c = Dynamic<MoneyContainer>(*money, false, false);
    Started(c);
    for (int i = 0; i < 7; ++i) c->GenerateObject();
    DynamicPositionsCollector* player = MakeCollector(10, "Player");
    std::vector<Product*> received;
    ProductContainer::PlayerCollect collect = [&received](Product* p) { received.push_back(p); };
    c->OnPlayerEnter();
    std::vector<Product*> expected = {c->At(6), c->At(5), c->At(4)};
    c->OnPlayerStay(player, collect);
    EXPECT_EQ(received, expected) << "top first";
    EXPECT_EQ(Saved(), 4);
    // Seven pieces go as 3, 3 and 1: a tick with fewer than three left takes what there is, and
    // one on an empty heap hands over nothing.
    c->OnPlayerStay(player, collect);
    EXPECT_EQ(c->ProductCount(), 1);
    c->OnPlayerStay(player, collect);
    EXPECT_EQ(received.size(), 7u);
    EXPECT_EQ(c->ProductCount(), 0);
    EXPECT_TRUE(player->IsEmpty()) << "pieces go to the player's Collect, not its stack";
    c->OnPlayerStay(player, collect);
    EXPECT_EQ(received.size(), 7u);
    // With no one to receive them, no piece leaves the heap.
    c->GenerateObject();
    c->OnPlayerStay(player, {});
    EXPECT_EQ(c->ProductCount(), 1);
}

TEST_F(ContainerTest, PopLastObjectsTakesExactlyTheCountOrNothing) {
    struct Case {
        int have, ask;
        bool taken;
    };
    // Asking 10 of 9 must take nothing, not the 9 that are there; 10 of 10 empties the heap, and 3
    // of 5 takes the top three. A refusal comes back as an optional without a value.
    for (const Case& k : {Case{9, 10, false}, Case{10, 10, true}, Case{5, 3, true}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << k.have << " ask " << k.ask);
        prefs.DeleteAll();
        auto* c = Dynamic<StaticMoneyContainer>(*money, false, false);
        Started(c);
        for (int i = 0; i < k.have; ++i) c->GenerateObject();
        std::vector<Product*> topFirst;
        for (int i = k.have - 1; i >= 0 && static_cast<int>(topFirst.size()) < k.ask; --i)
            topFirst.push_back(c->At(i));
        PlayerPrefs::SetInt(kCountKey, 99);  // shows whether the call saved
        auto got = c->PopLastObjects(k.ask);
        EXPECT_EQ(got.has_value(), k.taken);
        if (k.taken) {
            EXPECT_EQ(*got, topFirst);
            EXPECT_EQ(Saved(), k.have - k.ask);
        } else {
            EXPECT_EQ(Saved(), 99);
            EXPECT_EQ(c->ProductCount(), k.have);
        }
        Object::Destroy(c->gameObject());
        Frame();
    }
}

TEST_F(ContainerTest, TheCountIsSavedAfterEveryChangeButClear) {
    auto* c = Dynamic(*apple, true, true);
    Started(c);
    EXPECT_EQ(Saved(), -1) << "an empty load writes nothing";
    c->GenerateObject();
    EXPECT_EQ(Saved(), 1);
    c->Push(Spawn(*apple));
    EXPECT_EQ(Saved(), 2);
    c->PopLastObject();
    EXPECT_EQ(Saved(), 1);
    EXPECT_NE(c->PopLastObject(), nullptr);
    EXPECT_EQ(c->PopLastObject(), nullptr);
    EXPECT_EQ(Saved(), 0);
    for (int i = 0; i < 3; ++i) c->GenerateObject();
    c->Clear();
    EXPECT_EQ(c->ProductCount(), 0);
    EXPECT_EQ(Saved(), 3) << "Clear does not save";
    // Only the three products from the last loop were in the container at Clear(). The two popped
    // earlier were not recycled, so they are not in the pool's queue.
    EXPECT_EQ(pool->QueuedCount("Test/Apple"), 3u) << "popped products passed to their taker";
}

struct Restore {
    const char* name;
    bool fixed;
    int saved;
    int restored;
    const char* logged;  // empty: nothing logged
};

TEST_F(ContainerTest, TheSavedCountComesBackAsNewProductsBoundedByTheSlots) {
    const Restore cases[] = {
        {"dynamic", false, 4, 4, ""},
        {"fixed", true, 2, 2, ""},
        {"fixed, more than its slots", true, 5, 3,
         "stored PRODUCT_COUNT0123456789abcdef0123456789abcdef = 5 is more than its 3 slots; restoring 3 (2 "
         "dropped)"},
        {"below zero", false, -2, 0,
         "stored PRODUCT_COUNT0123456789abcdef0123456789abcdef = -2 is below zero"},
        // Every piece of a pile is an object: a damaged count once grew the game to gigabytes.
        {"dynamic, beyond what a pile holds", false, 2147483647, DynamicPositionProductContainer::kMaxCount,
         "stored PRODUCT_COUNT0123456789abcdef0123456789abcdef = 2147483647 is more than the 5000 a pile "
         "holds"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        PlayerPrefs::SetInt(kCountKey, k.saved);
        TestSupport::LogCapture log;
        ProductContainer* c = k.fixed ? static_cast<ProductContainer*>(Fixed(*apple, 3))
                                      : static_cast<ProductContainer*>(Dynamic(*apple, false, true));
        EXPECT_EQ(c->ProductCount(), 0) << "nothing before the first frame";
        Started(c);
        EXPECT_EQ(c->ProductCount(), k.restored);
        for (int i = 0; i < k.restored; ++i) EXPECT_EQ(c->At(i)->CurrentData(), apple.get());
        if (*k.logged) {
            EXPECT_TRUE(log.Contains(k.logged)) << log.Text();
        } else {
            EXPECT_FALSE(log.Contains("stored PRODUCT_COUNT"));
        }
        // A positive count that had to be cut is written back as the cut number, 5 becoming 3,
        // while the -2 is left as it was.
        EXPECT_EQ(Saved(), k.saved > 0 ? k.restored : k.saved);
        Object::Destroy(c->gameObject());
        Frame();
    }
}

TEST_F(ContainerTest, AnOutputUnlocksItsKindWhenItLoadsEvenEmpty) {
    // The order matters: the input must load first, because once the output has loaded the kind is
    // unlocked and an input's effect could no longer be seen.
    Started(Dynamic(*bread, false, true, "input000000000000000000000000000"));
    EXPECT_FALSE(bread->IsUnlocked());
    Started(Dynamic(*bread, true, false, "output00000000000000000000000000"));
    EXPECT_TRUE(bread->IsUnlocked());
}

TEST_F(ContainerTest, StartingMoneyIsGivenOncePerSave) {
    // The same identity is used on each call, so destroying the heap and calling this again acts
    // as a restart of the game with the same store.
    auto make = [this] {
        auto* c = Dynamic<MoneyContainer>(*money, false, false);
        c->defaultMoney = 20;
        Started(c);
        return c;
    };
    MoneyContainer* c = make();
    EXPECT_EQ(c->ProductCount(), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("GENERATE_FIRST_MONEY" + kId, 0), 1);
    ProductContainer::PlayerCollect drop = [](Product* p) { p->Recyle(); };
    while (c->CanPopObject()) c->OnPlayerStay(MakeCollector(), drop);
    EXPECT_EQ(Saved(), 0);

    // The game restarts: the same heap loads again from the same store.
    Object::Destroy(c->gameObject());
    Frame();
    // The flag is set by now, so the saved 0 is loaded and the 20 pieces are not given again.
    c = make();
    EXPECT_EQ(c->ProductCount(), 0);

    // A saved count and no flag (a store from before the flag): both.
    PlayerPrefs::SetInt(kCountKey, 5);
    PlayerPrefs::SetInt("GENERATE_FIRST_MONEY" + kId, 0);
    Object::Destroy(c->gameObject());
    Frame();
    EXPECT_EQ(make()->ProductCount(), 25);
}

TEST_F(ContainerTest, KeyGAddsTenPiecesWhereShortcutsAreAllowed) {
    auto* c = Dynamic<MoneyContainer>(*money, false, false);
    Started(c);
    Input::SetKeyState(Key::G, true);
    Frame();
    // The key stays down over both frames, so a heap that read the held state would add 20 pieces.
    Frame();
    // Once per press, on the frame it went down.
    EXPECT_EQ(c->ProductCount(), DevMode::ShortcutsAllowed() ? 10 : 0);
    Input::SetKeyState(Key::G, false);
    Frame();
#ifdef AISLES_DEBUG_BUILD
    EXPECT_TRUE(DevMode::ShortcutsAllowed()) << "debug builds always have the shortcuts";
#else
    EXPECT_FALSE(DevMode::ShortcutsAllowed());
    DevMode::SetEnabled(true);
    // The key was released and a frame run before this, so it is a new press. The first press
    // added nothing in this build, which leaves 10 in all.
    Input::SetKeyState(Key::G, true);
    Frame();
    // Switched off before the check, so the setting does not stay on for later tests.
    DevMode::SetEnabled(false);
    EXPECT_EQ(c->ProductCount(), 10);
#endif
}

TEST_F(ContainerTest, AContainerWithoutAnIdentityWorksButSavesNothing) {
    TestSupport::LogCapture log;
    // Created directly and not through SavedObject(), so it has no DataIdentifier and therefore no
    // key to save under.
    auto* go = GameObject::Create("Anon", nullptr, false);
    auto* c = go->AddComponent<DynamicPositionProductContainer>();
    c->productData = apple.get();
    go->SetActive(true);
    Frame();
    c->GenerateObject();
    EXPECT_EQ(c->ProductCount(), 1);
    EXPECT_TRUE(log.Contains("Anon: no DataIdentifier"));
    EXPECT_EQ(prefs.Size(), 0u);
}

TEST_F(ContainerTest, AProductBoxOnlyHoldsItsReferences) {
    auto* c = Fixed(*apple, 2);
    auto* box = GameObject::Create("Box")->AddComponent<ProductBox>();
    box->container = c;
    Started(c);
    Frames(3);
    EXPECT_EQ(box->container.Get(), c);
    EXPECT_EQ(c->ProductCount(), 0);
}

}  // namespace
