/*
 * Checks how the mart picks among its desks and shelves and what it records when the map opens.
 * The fixture builds the mart inactive, and Desk and Shelf register finished objects in its public
 * lists, so the queries can be tested without opening the map. The desk queries skip inactive
 * desks, while the shelf query does not. Only the last test activates the mart, after its zones
 * are in place, and then reads the stored total.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "state/DataIdentifier.h"
#include "state/DataManager.h"
#include "stations/CashierDesk.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/MartManager.h"
#include "stations/MoneyContainer.h"
#include "stations/StoreShelf.h"
#include "support/ProductsFixture.h"

using namespace Engine;

namespace {

class MartManagerTest : public TestSupport::ProductsTest {
protected:
    void SetUp() override {
        ProductsTest::SetUp();
        auto* go = GameObject::Create("Mart", nullptr, false);
        mart = go->AddComponent<MartManager>();
    }
    // A desk whose heap holds `pieces`, active or hidden.
    CashierDesk* Desk(int pieces, bool active) {
        auto* go = GameObject::Create("Desk", nullptr, false);
        auto* desk = go->AddComponent<CashierDesk>();
        auto* heapObject = GameObject::Create("Heap", go->transform());
        std::string id = std::to_string(++heaps);
        // Pads the running number with zeros to the 32 characters of an identity, so desk 7 gets
        // 31 zeros and a 7. A distinct identity per heap keeps the desks from sharing one saved
        // count.
        heapObject->AddComponent<DataIdentifier>()->UniqueID = std::string(32 - id.size(), '0') + id;
        auto* heap = heapObject->AddComponent<MoneyContainer>();
        heap->productData = money.get();
        desk->moneyContainer = heap;
        // The heap is filled while the desk is inactive, so a desk that stays hidden can still
        // hold pieces.
        for (int i = 0; i < pieces; ++i) heap->GenerateObject();
        go->SetActive(active);
        mart->cashierDesks.emplace_back(desk);
        return desk;
    }
    StoreShelf* Shelf(const ProductData& kind, bool active = true) {
        auto* go = GameObject::Create("Shelf", nullptr, false);
        auto* shelf = go->AddComponent<StoreShelf>();
        auto* c = go->AddComponent<FixedPositionProductContainer>();
        c->productData = &kind;
        // The desk and shelf helpers wire the references before activation, so components never
        // start with them unset.
        shelf->container = c;
        go->SetActive(active);
        mart->stores.emplace_back(shelf);
        return shelf;
    }
    MartManager* mart = nullptr;
    int heaps = 0;
};

// A desk needs at least 25 pieces: 24 is refused and 25 is enough. Equal counts go to the earlier
// desk, so 30, 30, 20 gives index 0. Hidden desks are left out first, which is why 26 wins over
// the hidden 50 and 40.
TEST_F(MartManagerTest, TheRichestDeskIsTheActiveOneWithMostPiecesFromTwentyFive) {
    struct Case {
        std::array<int, 3> pieces;
        std::array<bool, 3> active;
        int expected;  // index, -1 for none
    };
    const Case cases[] = {
        {{30, 30, 40}, {true, true, true}, 2}, {{30, 30, 20}, {true, true, true}, 0},
        {{24, 10, 0}, {true, true, true}, -1}, {{50, 26, 40}, {false, true, false}, 1},
        {{25, 25, 25}, {true, true, true}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        // Desks from the previous case are unregistered, so the expected index counts from the
        // first new one.
        mart->cashierDesks.clear();
        std::vector<CashierDesk*> desks;
        for (int i = 0; i < 3; ++i) desks.push_back(Desk(k.pieces[i], k.active[i]));
        EXPECT_EQ(mart->GetRichestCashierDesk(),
                  k.expected < 0 ? nullptr : desks[static_cast<size_t>(k.expected)]);
    }
}

TEST_F(MartManagerTest, TheDeskToQueueAtIsDrawnAmongTheActiveOnes) {
    // The fixed seed makes the draws repeat from run to run, so the tolerance below cannot fail by
    // chance.
    RandomGenerator random(11);
    CashierDesk* a = Desk(0, false);
    CashierDesk* b = Desk(0, true);
    CashierDesk* c = Desk(0, false);
    // With one active desk each draw must return it; fifty draws would expose a hidden desk being
    // picked now and then.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(mart->GetNearestCashierDesk(random), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(mart->GetNearestCashierDesk(random), nullptr);

    for (CashierDesk* d : {a, b, c}) d->gameObject()->SetActive(true);
    int counts[3] = {};
    for (int i = 0; i < 600; ++i) {
        CashierDesk* d = mart->GetNearestCashierDesk(random);
        counts[d == a ? 0 : d == b ? 1 : 2]++;
    }
    // 600 draws over three desks average 200 each with a standard deviation near 11.5, so 60 is
    // wide for an even draw yet catches a clear preference.
    for (int n : counts) EXPECT_NEAR(n, 200, 60) << "uniform, distance plays no part";
}

TEST_F(MartManagerTest, TheStoreOfAKindIsTheFirstShelfSellingIt) {
    EXPECT_EQ(mart->GetStore(apple->ID), nullptr);
    StoreShelf* hidden = Shelf(*bread, false);
    StoreShelf* first = Shelf(*apple);
    // A second shelf of the same kind, whose only purpose is to show that list order decides.
    Shelf(*apple);
    EXPECT_EQ(mart->GetStore(apple->ID), first);
    EXPECT_EQ(mart->GetStore(bread->ID), hidden) << "active or not";
    EXPECT_EQ(mart->GetStore(99), nullptr);
}

TEST_F(MartManagerTest, OpeningTheMapRecordsItsZonesAsTheProgressTotal) {
    auto* dataObject = GameObject::Create("DataManager", nullptr, false);
    dataObject->AddComponent<DataManager>();
    dataObject->SetActive(true);
    mart->mapIndex = 3;
    // An old total of 4 is stored first: opening the map must replace it with 15, not keep it or
    // add up to 19.
    PlayerPrefs::SetInt("TOTAL_MAP_PROGRESS3", 4);
    for (int i = 0; i < 15; ++i) mart->unlockFeatureZones.emplace_back(GameObject::Create("Zone"));
    // The zones are counted on opening, so they have to be in the list before this call.
    mart->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_MAP_PROGRESS3", -1), 15);
}

}  // namespace
