// Ten minutes of a busy Map 0: every zone bought (the hired cashiers and workers too), the
// customer limit at its highest, and the player keeping the shelves stocked and both desks staffed
// by going from station to station, beside the workers.
// No customer may get stuck: each one is shopping, queuing, paying or gone, none stands still
// for long unless its shelf is empty, and the manager's counts agree with who is in the mart.
#include <map>
#include <set>

#include "e2e/MapZeroFixture.h"

using namespace E2E;

namespace {

constexpr int kApple = 1;
constexpr int kMilk = 2;
constexpr int kBread = 3;
constexpr int kCheese = 5;
constexpr int kJuice = 7;
constexpr float kRunSeconds = 600;
// Longer than any honest wait: a sale, a desk's turn without the player, a walk across the mart.
constexpr float kStuckAfter = 45;
// From the box in its hands to the exit, the longest way round.
constexpr float kLongestWalkHome = 20;

struct Watch {
    Vector3 anchor;
    double lastProgress = 0;
    double goingHomeSince = -1;
    int carried = 0;
    Phase phase = Phase::Other;
};

}  // namespace

TEST_F(MapZeroTest, ABusyTenMinutesLeavesNoCustomerStuck) {
    std::map<std::string, int> save =
        Bought({kZoneJuicer, kZoneBin, kZoneJuiceShelf, kZoneBreadCrate, kZoneBreadShelf, kZoneCheesePress,
                kZoneCheeseShelf, kZoneSecondDesk, kZoneCashier, kZoneShelfWorker, kZoneMachineWorker,
                kZoneSecondCashier});
    save[SaveKey::Of(PlayerSaveKeys::MAP_COIN_USED, 0)] = 600;  // the highest customer limit
    for (const char* shelf : {kShelfApples, kShelfMilk, kShelfJuice, kShelfBread, kShelfCheese})
        save[Key(DataKeys::PRODUCT_COUNT, shelf)] = 8;
    Preset(save);
    dt = 1.0f / 30;
    StartGame();
    // The round below places the player by hand and cannot chase a thief; with the net out it
    // would trade with nothing. Thieves have runs of their own (autoplay, scenarios).
    Entry("thieves")->SetActive(false);
    const int limit = Customers()->MaxCustomer();
    ASSERT_GE(limit, 6);

    struct Source {
        int kind;
        ProductContainer* from;
        ProductContainer* shelf;
    };
    const std::vector<Source> sources{
        {kApple, ContainerOf("apple_crate", "Output"), Shelf("shelf_apples")->Container()},
        {kMilk, ContainerOf("milk_crate", "Output"), Shelf("shelf_milk")->Container()},
        {kJuice, ContainerOf("juicer", "Output"), Shelf("shelf_juice")->Container()},
        {kBread, ContainerOf("bread_crate", "Output"), Shelf("shelf_bread")->Container()},
        {kCheese, ContainerOf("cheese_press", "Output"), Shelf("shelf_cheese")->Container()},
    };
    // The machines and what feeds them.
    const std::vector<std::pair<ProductContainer*, ProductContainer*>> feeds{
        {ContainerOf("juicer", "Input0"), sources[0].from},
        {ContainerOf("cheese_press", "Input0"), sources[1].from},
    };
    const std::vector<CashierDesk*> desks{Desk("till"), Desk("till_2")};
    const Vector3 bin = TradeSpot(Entry("bin"));

    int served = 0, mostPresent = 0;
    auto paidToken = CashierDesk::OnCustomerPaid.Add([&](CashierDesk*) { ++served; });
    std::map<CustomerBot*, Watch> watches;
    std::set<std::string> faults;  // each kind of fault once, with the first case
    auto note = [&](const std::string& what) {
        std::string key = what.substr(0, what.find(':'));
        for (const std::string& f : faults)
            if (f.rfind(key, 0) == 0) return;
        faults.insert(what + " (t " + std::to_string(Engine::Time::timeAsDouble()) + ")");
    };
    auto fault = [&](const std::string& what, const CustomerBot* c) {
        Vector3 at = c->transform()->position();
        note(what + " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
    };

    each = [&] {
        const double now = Engine::Time::timeAsDouble();
        CustomerManager* m = Customers();
        std::set<CustomerBot*> present;
        for (const auto& ref : m->SpawnedCustomers()) present.insert(ref.Get());
        mostPresent = std::max(mostPresent, static_cast<int>(present.size()));
        if (m->NumOfCustomer() != static_cast<int>(present.size())) {
            note("count: the manager counts " + std::to_string(m->NumOfCustomer()) + " customers but lists " +
                 std::to_string(present.size()));
        }
        std::map<int, int> wanting;  // product ID -> present customers with a line for it
        std::set<CustomerBot*> seen;
        for (CustomerBot* c : CustomersInMart()) {
            seen.insert(c);
            const Phase phase = PhaseOf(*c);
            const bool isPresent = present.count(c) > 0;
            if (phase == Phase::Other) fault("state: a customer is in no known state", c);
            if (isPresent == (phase == Phase::GoingHome))
                fault("present: walking home and counted present do not match", c);
            if (isPresent)
                for (const auto& line : c->Orders()) ++wanting[line->Product->ID];

            Watch& w = watches[c];
            const int carried = c->Collector() ? c->Collector()->Count() : 0;
            Vector3 at = c->transform()->position();
            // Waiting at an empty shelf is the one honest reason to stand still for long: time spent
            // so does not count (the workers and the player share the outputs, so a shelf may stay
            // empty a while).
            StoreShelf* shelf = c->TargetStore();
            const bool waitsForStock = phase == Phase::Buying && shelf && !shelf->Container()->CanPopObject();
            if (w.phase != phase || w.carried != carried || (at - w.anchor).magnitude() > 0.5f ||
                waitsForStock) {
                w.anchor = at;
                w.lastProgress = now;
            }
            if (phase == Phase::GoingHome && w.phase != Phase::GoingHome) w.goingHomeSince = now;
            w.phase = phase;
            w.carried = carried;

            if (phase == Phase::GoingHome && now - w.goingHomeSince > kLongestWalkHome)
                fault("home: a customer never reached the exit", c);
            if (now - w.lastProgress > kStuckAfter) fault("stuck: a customer made no progress", c);
        }
        for (const auto& ref : m->SpawnedCustomers())
            if (!seen.count(ref.Get())) fault("gone: a present customer is not in the mart", ref.Get());
        for (const Source& s : sources) {
            int counted = m->NumCustomerNeedStore(s.kind);
            if (counted != wanting[s.kind])
                note("shelf: the manager counts " + std::to_string(counted) + " customers wanting " +
                     std::to_string(s.kind) + ", " + std::to_string(wanting[s.kind]) + " do");
        }
        for (auto it = watches.begin(); it != watches.end();)
            it = seen.count(it->first) ? std::next(it) : watches.erase(it);
    };

    // The player's round: fill each shelf from its source, feed the juicer, throw away what is
    // left, then serve at each desk and empty its heap.
    auto stand = [&](Vector3 at, const std::function<bool()>& done, float seconds) {
        PlaceAt(at);
        RunUntil(done, seconds);
    };
    while (Engine::Time::timeAsDouble() < kRunSeconds) {
        for (const Source& s : sources) {
            if (s.shelf->ProductCount() >= 4) continue;
            stand(
                TradeSpot(s.from), [&] { return !Stack()->CanCollect() || !s.from->CanPopObject(); }, 2);
            stand(
                TradeSpot(s.shelf),
                [&] { return Stack()->CountOf(s.kind) == 0 || !s.shelf->CanPushProduct(); }, 2);
        }
        for (auto [input, from] : feeds) {
            if (input->ProductCount() >= 2) continue;
            stand(
                TradeSpot(from), [&] { return !Stack()->CanCollect() || !from->CanPopObject(); }, 2);
            stand(
                TradeSpot(input), [&] { return StackCount() == 0 || !input->CanPushProduct(); }, 2);
        }
        if (StackCount() > 0)
            stand(
                bin, [&] { return StackCount() == 0; }, 2);
        for (CashierDesk* desk : desks) {
            stand(
                TradeSpot(desk), [] { return false; }, 5);
            stand(
                TradeSpot(desk->MoneyContainer()),
                [&] { return desk->MoneyContainer()->ProductCount() == 0; }, 1);
        }
    }
    each = nullptr;
    CashierDesk::OnCustomerPaid.Remove(paidToken);

    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(mostPresent, limit) << "the mart was never full";
    EXPECT_TRUE(desks[0]->hasCashier) << "the hired cashier never reached its place";
    EXPECT_GE(served, 60) << "not a busy run";
}
