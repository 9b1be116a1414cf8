// Customers on the real Map 0: they come in, take from stocked shelves one product per 0.1 s at
// their waiting places, queue, get their box and pay into the money heap while the player
// stands at the desk; the player then walks onto the heap and the coins move into the purse.
// Every frame, no customer stands inside a station's footprint.
#include <map>
#include <set>

#include "e2e/MapZeroFixture.h"

using namespace E2E;

namespace {

// A box on the floor plan, turned about y.
struct Footprint {
    std::string name;
    Engine::NavBox box;
    bool Contains(Vector3 p) const {
        Vector3 local = Engine::Quaternion::Euler(0, -box.yawDegrees, 0) * (p - box.center);
        return std::fabs(local.x) < box.halfExtents.x && std::fabs(local.z) < box.halfExtents.z;
    }
};

std::vector<Footprint> FootprintsOf(const std::vector<std::string>& entries) {
    std::vector<Footprint> out;
    for (const std::string& name : entries) {
        std::vector<Engine::NavMeshObstacle*> obstacles;
        MapZeroTest::Entry(name)->GetComponentsInChildren<Engine::NavMeshObstacle>(obstacles);
        for (auto* o : obstacles) out.push_back({name + "/" + o->gameObject()->name(), o->WorldBox()});
    }
    return out;
}

}  // namespace

TEST_F(MapZeroTest, CustomersBuyQueueAndPayAndThePlayerCollectsTheMoney) {
    constexpr int kStocked = 8;
    Preset({{Key(DataKeys::PRODUCT_COUNT, kShelfApples), kStocked},
            {Key(DataKeys::PRODUCT_COUNT, kShelfMilk), kStocked}});
    StartGame();
    CashierDesk* till = Desk("till");
    MoneyContainer* heap = till->MoneyContainer();
    std::map<const ProductData*, ProductContainer*> shelfOf;
    for (const char* name : {"shelf_apples", "shelf_milk"}) {
        ProductContainer* c = Shelf(name)->Container();
        ASSERT_EQ(c->ProductCount(), kStocked) << name << " did not load its stock";
        shelfOf[c->ProductData()] = c;
    }
    const std::vector<Footprint> footprints =
        FootprintsOf({"shelf_apples", "shelf_milk", "till", "apple_crate", "milk_crate"});
    const Vector3 spawnPoint = Entry("entrance")->transform()->position();

    // One record per customer life (a pooled customer object serves many lives).
    struct Life {
        double lastTake = -1;
        double shortestGap = 1e9;
        int taken = 0;
        Phase phase = Phase::Other;
        Engine::Transform* target = nullptr;  // last frame's: a take may move the customer on at once
    };
    std::map<std::pair<CustomerBot*, const ProductRequirement*>, Life> lives;
    std::map<ProductContainer*, int> shelfCount;
    for (auto& [kind, c] : shelfOf) shelfCount[c] = c->ProductCount();
    int paidEvents = 0;
    auto paidToken =
        CashierDesk::OnCustomerPaid.Add([&](CashierDesk* d) { paidEvents += d == till ? 1 : 0; });
    int expectedMoney = 0, servedLives = 0, spawnedLives = 0;
    std::map<std::string, std::string> entered;  // footprint -> where a customer first stood in it
    const int heapAtStart = heap->ProductCount();
    // Customers come while the map waits for its opening advert: those are here already.
    std::set<CustomerBot*> here;
    for (CustomerBot* c : CustomersInMart()) here.insert(c);

    each = [&] {
        std::map<ProductContainer*, int> takenNow;
        for (CustomerBot* c : CustomersInMart()) {
            if (c->Orders().empty()) continue;
            Vector3 at = c->transform()->position();
            for (const Footprint& f : footprints)
                if (f.Contains(at))
                    entered.try_emplace(f.name,
                                        "(" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
            auto [it, isNew] = lives.try_emplace({c, c->Orders().front().get()});
            Life& life = it->second;
            if (isNew && !here.erase(c)) {
                ++spawnedLives;
                EXPECT_EQ(c->Collector()->Count(), 0) << "a new customer came in carrying goods";
                EXPECT_LT((at - spawnPoint).magnitude(), 1.0f)
                    << "a customer did not come in at the entrance";
            }
            const Phase phase = PhaseOf(*c);
            StackCollector* carrier = c->Collector();
            const int carried = carrier && carrier->gameObject()->activeSelf() ? carrier->Count() : 0;
            if (isNew) life = {-1, 1e9, carried, phase, c->Target()};
            // Taking the last unit moves the customer on to queuing in the same frame.
            if ((phase == Phase::Buying || life.phase == Phase::Buying) && carried > life.taken) {
                EXPECT_EQ(carried, life.taken + 1) << "two products taken in one frame";
                double now = Engine::Time::timeAsDouble();
                if (life.lastTake >= 0) life.shortestGap = std::min(life.shortestGap, now - life.lastTake);
                life.lastTake = now;
                const ProductData* kind = carrier->At(carried - 1)->CurrentData();
                ASSERT_TRUE(shelfOf.count(kind));
                ++takenNow[shelfOf[kind]];
                Engine::Transform* place = life.target;
                ASSERT_NE(place, nullptr);
                EXPECT_LT((place->position() - at).sqrMagnitude(), c->Mover()->GetInteractableRange())
                    << "a product was taken away from the waiting place";
            }
            if (phase == Phase::Queuing && life.phase == Phase::Buying) {
                for (const auto& line : c->Orders()) EXPECT_GE(line->CurrentQuantity, line->TotalQuantity);
                EXPECT_EQ(carried, UnitsTaken(*c)) << "queued without all its products";
            }
            if (phase == Phase::GoingHome && life.phase != Phase::GoingHome) {
                EXPECT_NE(c->CurrentBox(), nullptr) << "went home without its box";
                EXPECT_EQ(life.phase, Phase::Queuing);
                expectedMoney += PriceOfOrders(*c);
                ++servedLives;
            }
            if (phase == Phase::Buying) life.taken = carried;
            life.phase = phase;
            life.target = c->Target();
        }
        for (auto& [c, last] : shelfCount) {
            EXPECT_EQ(last - c->ProductCount(), takenNow[c])
                << c->ProductData()->Name << " shelf and takers disagree";
            last = c->ProductCount();
        }
    };
    ASSERT_TRUE(WalkThrough({{-1.2f, 0, 0}, {-1.2f, 0, 3.05f}, TradeSpot(till)}));
    RunFor(80);
    // Off the desk, beside the heap; the sale in progress (if any) finishes paying.
    const Vector3 besideHeap{-4.9f, 0, 4.4f};
    ASSERT_TRUE(WalkThrough({besideHeap}));
    ASSERT_TRUE(RunUntil([&] { return !till->isPacking; }, 5));
    RunFor(0.6f);
    each = nullptr;
    CashierDesk::OnCustomerPaid.Remove(paidToken);

    for (const auto& [name, where] : entered)
        ADD_FAILURE() << "a customer walked into " << name << " at " << where;
    EXPECT_GE(spawnedLives, 3);
    EXPECT_GE(servedLives, 2) << "too few customers were served to show the loop";
    EXPECT_EQ(paidEvents, servedLives);
    for (const auto& [key, life] : lives) {
        if (life.shortestGap < 1e9)
            EXPECT_GT(life.shortestGap, 0.1) << "a customer took two products within 0.1 s";
    }
    EXPECT_EQ(heap->ProductCount(), heapAtStart + expectedMoney) << "the heap does not hold what was paid";

    // Onto the heap: three pieces a tick, one coin a piece.
    const int coinBefore = DataManager::Ins()->Coin();
    const int pieces = heap->ProductCount();
    ASSERT_GT(pieces, 3);
    int lastCoin = coinBefore, mostInOneFrame = 0;
    each = [&] {
        int coin = DataManager::Ins()->Coin();
        mostInOneFrame = std::max(mostInOneFrame, coin - lastCoin);
        lastCoin = coin;
    };
    ASSERT_TRUE(WalkThrough({TradeSpot(heap)}));
    EXPECT_TRUE(RunUntil([&] { return heap->ProductCount() == 0; }, 5));
    each = nullptr;
    EXPECT_EQ(DataManager::Ins()->Coin(), coinBefore + pieces);
    EXPECT_EQ(mostInOneFrame, 3);
}
