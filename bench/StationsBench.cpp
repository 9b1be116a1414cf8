// Stations of a mart built from map entries, as many lanes side by side and all of them busy: a
// product creator fills its tray, a feeder carries its products into a machine's input and the
// machine's loaves onto a shelf, two customers per lane take loaves off the shelf and queue at the
// lane's cashier desk, which packs, hands over the box and pays, and the heap is emptied three pieces
// per tick. Reports the frame cost and the heap allocations per frame once everything has warmed up.
// Replacing the global allocation functions trips a false positive in GCC 12.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductTemplates.h"
#include "foundation/DelayCaller.h"
#include "foundation/PoolObjects.h"
#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "stations/CashierDesk.h"
#include "stations/ICustomer.h"
#include "stations/ManufacturingMachine.h"
#include "stations/PackagingBox.h"
#include "stations/ProductCreator.h"
#include "stations/StationKinds.h"
#include "stations/StoreShelf.h"

using namespace Engine;

namespace {

// Builds a whole mart from a JSON string, wires test customers and a feeder to its stations, then
// times whole engine ticks. Goods pass from creator to machine to shelf by way of Feeder, and from
// shelf to desk by way of BenchCustomer, which starts over once its box has been delivered. Both
// act from Update, so everything moves inside the tick being measured. The engine, map kinds,
// templates and preference store are process-wide, so each run sets them up and clears them again.
constexpr float kFrame = 1.0f / 60.0f;

// Stands where it is sent, takes two loaves off its shelf, queues, and shops again once its box
// has landed.
class BenchCustomer : public Behaviour, public ICustomer {
public:
    Ref<StoreShelf> shelf;
    Ref<CashierDesk> desk;
    Ref<DynamicPositionsCollector> carrier;
    Ref<Transform> hands;
    bool queued = false;
    int served = 0;

    // Arrives at once instead of walking, so no travel or path cost enters the figures. A null
    // destination leaves the customer where it is.
    void SetDestination(Transform* destination) override {
        if (destination) transform()->SetPosition(destination->position());
    }
    bool CanInteraction() override { return caller.Call(); }
    StackCollector* Collector() override { return carrier.Get(); }
    // Stores the callback before the jump starts, because Caught pays through it on landing. The
    // lambda holds a Ref and not a bare this, so a landing that comes after the customer is gone
    // does nothing.
    void GoHome(PackagingBox* box, CashCallback callback) override {
        onCaught = std::move(callback);
        Ref<BenchCustomer> self(this);
        box->transform()->SetParent(hands.Get(), true);
        box->LocalJump({}, 0.5f, 1.0f, [self] {
            if (BenchCustomer* c = self.Get()) c->Caught();
        });
        heldBox = box;
    }
    void Update() override {
        // While queued, the test stops before shopCaller is asked. Otherwise a pass takes at most
        // one loaf, so filling up needs at least two passes.
        if (queued || !shopCaller.Call()) return;
        if (ProductContainer* c = shelf->Container(); c && c->CanPopObject())
            carrier->Collect(c->PopLastObject());
        if (carrier->Count() >= 2) {
            // Set before joining the queue, so later updates cannot queue the same customer twice.
            // Only Caught clears it.
            queued = true;
            desk->Queue(this);
        }
    }

private:
    void Caught() {
        // Moved into a local first, so the member no longer holds this sale's callback while it
        // runs.
        CashCallback paid = std::move(onCaught);
        if (paid) paid(transform());
        if (PackagingBox* box = heldBox.Get()) {
            // The box is emptied before it is recycled, so it does not go back with the last
            // sale's contents.
            box->Clear();
            box->Recyle();
        }
        // Reopens shopping in Update; served counts finished sales, and the benchmark reads it
        // before and after timing.
        queued = false;
        ++served;
    }
    CashCallback onCaught;
    Ref<PackagingBox> heldBox;
    DelayCaller caller{0.1f};
    DelayCaller shopCaller{0.1f};
};

// Borrowed pointers to one lane's stations and its money collector. The engine owns the objects,
// so a Lane must not be used after the runtime is reset.
struct Lane {
    ProductCreator* creator = nullptr;
    ManufacturingMachine* machine = nullptr;
    StoreShelf* shelf = nullptr;
    CashierDesk* desk = nullptr;
    DynamicPositionsCollector* player = nullptr;
};

// Moves products between the stations as workers would, one per 0.05 s tick.
struct Feeder : Behaviour {
    std::vector<Lane>* lanes = nullptr;
    int frame = 0;
    void Update() override {
        // Lets through frames 4, 8, 12 and so on, which is 15 passes per simulated second at 60
        // frames.
        if (++frame % 4) return;
        for (Lane& lane : *lanes) {
            ProductContainer* crate = lane.creator->container.Get();
            ProductContainer* input = lane.machine->inputContainers[0].Get();
            // Both ends are checked before the pop, so a product never leaves the crate without a
            // place to go. The loaf step below keeps the same rule, and a blocked step leaves the
            // other free to run.
            if (crate->CanPopObject() && input->CanPushProduct()) input->Push(crate->PopLastObject());
            ProductContainer* output = lane.machine->outputContainer.Get();
            if (output->CanPopObject() && lane.shelf->Container()->CanPushProduct())
                lane.shelf->Container()->Push(output->PopLastObject());
            // Each piece handed to the callback is recycled, so money returns for reuse and does
            // not pile up.
            lane.desk->MoneyContainer()->OnPlayerStay(lane.player, [](Product* piece) { piece->Recyle(); });
        }
    }
};

std::string Id(int lane, int station) {
    // Holds 8 + 8 + 16 hex digits and the terminator. Id(3, 2) gives 00000003, 00000002 and
    // 000000000000beef joined together, so ids differ whenever lane or station does.
    char id[33];
    std::snprintf(id, sizeof id, "%08x%08x%016x", lane, station, 0xbeefu);
    return id;
}

void BM_BusyStations(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    // The library may call this function several times with growing iteration counts, so each call
    // begins by dropping whatever engine state is left.
    ResetEngineSystems();
    rt.Reset();
    InstallEngineSystems();
    PrefsStore prefs = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(&prefs);

    auto* poolObject = GameObject::Create("Pool", nullptr, false);
    poolObject->AddComponent<PoolObjects>();
    poolObject->SetActive(true);
    // Registers a template for the product as well as returning its data, so this must run before
    // the map's stations need to spawn any.
    auto make = [](int id, int price, const char* tmpl, bool money) {
        auto kind = std::make_shared<ProductData>();
        kind->ID = id;
        kind->Price = price;
        kind->templateName = tmpl;
        kind->IsMoney = money;
        ProductTemplates::Register(*kind);
        return kind;
    };
    auto catalogue = std::make_shared<ProductCatalogue>();
    // IDs match positions in the list: 0 is money, 1 the apple and 2 the loaf. The map entries
    // below refer to products by these numbers.
    catalogue->products = {make(0, 1, "Bench/Money", true), make(1, 2, "Bench/Apple", false),
                           make(2, 6, "Bench/Bread", false)};
    // Cleared first so the kinds registered next are the ones tied to this run's catalogue; both
    // steps must come before BuildMap.
    Maps::MapKinds::Clear();
    RegisterStationKinds(catalogue);

    const int laneCount = static_cast<int>(state.range(0));
    auto at = [](int x, int z) { return "[" + std::to_string(x) + ", 0, " + std::to_string(z) + "]"; };
    // The mart entry has no leading comma, which lets every lane entry below start with one and
    // keeps the list valid JSON.
    std::string entries = R"({"name": "mart", "kind": "Mart", "position": [0, 0, -30]})";
    for (int i = 0; i < laneCount; ++i) {
        // Eight lanes per row, 10 apart in x, with rows 22 apart in z. Lane 11 gets x = -40 + 30 =
        // -10 and z = -20 + 22 = 2, so its stations stand at z 2, 6, 10 and 15. The floor given
        // below holds four rows, or 32 lanes, the last desks being at z 59.
        int x = -40 + 10 * (i % 8), z = -20 + 22 * (i / 8);
        std::string n = std::to_string(i);
        entries += R"(, {"name": "crate)" + n + R"(", "kind": "ProductCreator", "id": ")" + Id(i, 1) +
                   R"(", "position": )" + at(x, z) + R"(, "params": {"product": 1, "delay": 0.5}})";
        entries += R"(, {"name": "oven)" + n + R"(", "kind": "ManufacturingMachine", "id": ")" + Id(i, 2) +
                   R"(", "position": )" + at(x, z + 4) +
                   R"(, "params": {"inputs": [{"product": 1}], "output": {"product": 2}, "times": [0.8]}})";
        entries += R"(, {"name": "shelf)" + n + R"(", "kind": "StoreShelf", "id": ")" + Id(i, 3) +
                   R"(", "position": )" + at(x, z + 8) + R"(, "params": {"product": 2}})";
        entries += R"(, {"name": "desk)" + n + R"(", "kind": "CashierDesk", "id": ")" + Id(i, 4) +
                   R"(", "position": )" + at(x, z + 13) + "}";
    }
    Maps::BuildMap(Maps::ParseMap(R"({"format": 1, "map": 0, "floor": {"min": [-50, -40], "max": [50, 60]},
        "player": {"position": [0, 0, -35]}, "entries": [)" +
                                      entries + "]}",
                                  "bench.json"));

    std::vector<Lane> lanes(static_cast<size_t>(laneCount));
    std::vector<BenchCustomer*> customers;
    for (int i = 0; i < laneCount; ++i) {
        Lane& lane = lanes[static_cast<size_t>(i)];
        std::string n = std::to_string(i);
        // Looked up by the names written into the entries above, so the two sets of names must
        // change together.
        lane.creator = GameObject::Find("crate" + n)->GetComponent<ProductCreator>();
        lane.machine = GameObject::Find("oven" + n)->GetComponent<ManufacturingMachine>();
        lane.shelf = GameObject::Find("shelf" + n)->GetComponent<StoreShelf>();
        lane.desk = GameObject::Find("desk" + n)->GetComponent<CashierDesk>();
        lane.desk->TurnOnCashier();
        auto* playerObject = GameObject::Create("Player", nullptr, false);
        lane.player = playerObject->AddComponent<DynamicPositionsCollector>();
        lane.player->rootPosition = GameObject::Create("Root", playerObject->transform())->transform();
        lane.player->maxObjectCanCollect = lane.player->maxObjectInStack = 10;
        // Switched on only once the collector has its root and limits; the customers below are
        // wired in the same order.
        playerObject->SetActive(true);
        for (int c = 0; c < 2; ++c) {
            auto* go = GameObject::Create("Customer", nullptr, false);
            auto* customer = go->AddComponent<BenchCustomer>();
            auto* stackObject = GameObject::Create("Stack", go->transform());
            customer->carrier = stackObject->AddComponent<DynamicPositionsCollector>();
            customer->carrier->rootPosition =
                GameObject::Create("Root", stackObject->transform())->transform();
            // Room for four, above the two loaves at which a customer stops and queues.
            customer->carrier->maxObjectCanCollect = customer->carrier->maxObjectInStack = 4;
            customer->hands = GameObject::Create("Hands", go->transform())->transform();
            customer->shelf = lane.shelf;
            customer->desk = lane.desk;
            go->SetActive(true);
            customers.push_back(customer);
        }
    }
    // The feeder keeps a pointer to the local vector, which must not be moved or destroyed while
    // ticks still run.
    GameObject::Create("Feeder")->AddComponent<Feeder>()->lanes = &lanes;

    double realTime = 0;
    auto tick = [&] {
        realTime += kFrame;
        rt.Tick(kFrame, realTime);
        // Committing belongs to the frame, so its cost is part of the measured time.
        prefs.Commit();
    };
    // Twenty seconds: pools, queues and lists reach their steady sizes.
    for (int i = 0; i < 1200; ++i) tick();

    int servedBefore = 0;
    for (BenchCustomer* c : customers) servedBefore += c->served;
    // Read right before the loop, and again right after it, so that filling the counters is not
    // charged to the frames.
    const uint64_t before = BenchAllocations::Count();
    for (auto _ : state) tick();
    const uint64_t made = BenchAllocations::Count() - before;
    // Starting from the negative leaves only the sales made while timing: 10 before and 16 after
    // give 6.
    int served = -servedBefore;
    for (BenchCustomer* c : customers) served += c->served;
    state.counters["allocsPerFrame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    // Divides by simulated seconds, not wall time: 6000 iterations are 100 seconds, so 40 sales
    // give 0.4.
    state.counters["salesPerSecond"] =
        static_cast<double>(served) / (static_cast<double>(state.iterations()) * kFrame);
    state.counters["lanes"] = laneCount;

    Maps::MapKinds::Clear();
    ResetEngineSystems();
    rt.Reset();
    Templates::Clear();
    // The store is a local of this function, so the global pointer to it has to be dropped before
    // returning.
    PlayerPrefs::SetStore(nullptr);
}
// Half a row of lanes against two full rows, which shows how the frame cost grows with the number
// of stations.
BENCHMARK(BM_BusyStations)->Arg(4)->Arg(16);

}  // namespace
