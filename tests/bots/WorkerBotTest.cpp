// Workers on small built maps: which places a group finds, where its workers are sent, and the
// loop of collecting, shelving and recycling with the paces and give-up times that matter.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "bots/BotKinds.h"
#include "bots/WorkerBot.h"
#include "bots/WorkerManager.h"
#include "characters/ProductCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshSurface.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "stations/MartManager.h"
#include "stations/ProductContainer.h"
#include "stations/StationKinds.h"
#include "stations/StoreShelf.h"
#include "stations/WorkPlace.h"
#include "support/ProductsFixture.h"

using namespace Engine;
using namespace Maps;

namespace {

// Left-pads the number with zeros to the 32 characters used for every station id here: Id(12) is
// thirty zeros and then "12". An int prints in at most 11 characters, so the subtraction can't go
// below zero.
std::string Id(int n) {
    std::string s = std::to_string(n);
    return std::string(32 - s.size(), '0') + s;
}

class WorkerBotTest : public TestSupport::ProductsTest {
protected:
    // The base class goes first because money, apple and bread come from it. Kinds must be
    // registered before a test builds a map, and the nav surface must exist before workers walk. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        ProductsTest::SetUp();
        MapKinds::Clear();
        auto catalogue = std::make_shared<ProductCatalogue>();
        // Map entries refer to these products by ID: 1 is the apple and 2 the bread.
        catalogue->products = {money, apple, bread};
        RegisterStationKinds(catalogue);
        RegisterBotKinds();
        auto* surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        NavMeshBuildInput floor;
        floor.AddFloorRect({0, 0, 0}, {40, 40});
        ASSERT_TRUE(surface->BuildFromInput(floor));
    }
    // Runs SetUp backwards: the kinds, which were given the catalogue, go before the products
    // listed in it.
    void TearDown() override {
        MapKinds::Clear();
        ProductsTest::TearDown();
    }
    // Builds the map and runs its first frame, so every station has loaded.
    void Build(const std::string& entries) {
        BuildMap(Map(entries));
        RunFor(1.0f / 60.0f);
    }
    // The mart entry ends in a comma, so `entries` must hold at least one entry and must not start
    // or end with a comma of its own.
    static MapDefinition Map(const std::string& entries) {
        return ParseMap(R"({"format": 1, "map": 0, "floor": {"min": [-20, -20], "max": [20, 20]},
                            "player": {"position": [0, 0, 0]}, "entries": [
                            {"name": "mart", "kind": "Mart", "position": [0, 0, 0], "params": {"products": [1, 2]}},)" +
                            entries + "]}",
                        "map0.json");
    }
    // An apple crate, an apple shelf near (4, 0, 6) and one far at (-8, 0, 6), a machine turning
    // apples into bread and a bread shelf.
    static std::string Mart() {
        // The long delay keeps the crate from making apples during a test, so its count is what
        // Fill put in less what workers took. The text ends without a comma, so tests that add
        // entries start theirs with one.
        return R"({"name": "crate", "kind": "ProductCreator", "id": ")" + Id(1) +
               R"(", "position": [-4, 0, -6], "params": {"product": 1, "delay": 600}},
            {"name": "near", "kind": "StoreShelf", "id": ")" +
               Id(2) + R"(", "position": [4, 0, 6], "yaw": 180, "params": {"product": 1, "slots": 4}},
            {"name": "far", "kind": "StoreShelf", "id": ")" +
               Id(3) + R"(", "position": [-8, 0, 6], "yaw": 180, "params": {"product": 1, "slots": 4}},
            {"name": "oven", "kind": "ManufacturingMachine", "id": ")" +
               Id(4) +
               R"(", "position": [6, 0, -6], "params": {"inputs": [{"product": 1}], "output": {"product": 2}}},
            {"name": "bakery", "kind": "StoreShelf", "id": ")" +
               Id(5) + R"(", "position": [0, 0, 6], "yaw": 180, "params": {"product": 2, "slots": 4}})";
    }
    // A shelf gives its own container; any other station gives the one on its "Output" child, so
    // for the oven this is the bread tray and never the apple input. The entry must exist, since
    // the result of Find is used directly.
    static ProductContainer* ContainerOf(const std::string& entry) {
        GameObject* go = GameObject::Find(entry);
        if (auto* shelf = go->GetComponent<StoreShelf>()) return shelf->Container();
        return go->transform()->Find("Output")->gameObject()->GetComponent<ProductContainer>();
    }
    static WorkerManager* Group(const std::string& name) {
        return GameObject::Find(name)->GetComponent<WorkerManager>();
    }
    // The work place sits on the same object as its container, so tests can compare this pointer
    // with the ones a manager returns.
    static ProductWorkPlace* PlaceOf(ProductContainer* c) {
        return c->gameObject()->GetComponent<ProductWorkPlace>();
    }
    // Steps simulated time one frame at a time and tests `done` before each step, so a condition
    // that already holds runs no frame. A limit of 2 s is about 120 frames.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            RunFor(1.0f / 60.0f);
        }
        // The last frame may be the one that meets the condition, and the loop ends without
        // looking at it.
        return done();
    }
    // Puts products straight into the container with no worker or delay involved. Callers keep n
    // within the slots, such as 4 for a shelf.
    static void Fill(ProductContainer* c, int n) {
        for (int i = 0; i < n; ++i) c->GenerateObject();
    }
};

TEST_F(WorkerBotTest, AGroupStocksItsStationsAndFetchesWhatTheyTake) {
    Build(Mart() + R"(,
        {"name": "shelves", "kind": "WorkerGroup", "position": [4, 0, 5], "params": {"stations": ["near", "far", "bakery"]}},
        {"name": "feeders", "kind": "WorkerGroup", "position": [6, 0, -4], "params": {"stations": ["oven"]}})");
    WorkerManager* shelves = Group("shelves");
    ASSERT_EQ(shelves->inputWorkPlaces.size(), 3u);
    // Apples from the crate and bread from the oven's output; never the oven's apple input.
    ASSERT_EQ(shelves->outputWorkPlaces.size(), 2u);
    ProductContainer* ovenOutput = ContainerOf("oven");
    // Compared as a set, so the order in which the manager found its outputs doesn't matter.
    std::set<ProductContainer*> outputs;
    for (auto& p : shelves->outputWorkPlaces) outputs.insert(p->Container());
    // The parentheses around the set are needed: without them the macro would split its arguments
    // at the comma inside the braces.
    EXPECT_EQ(outputs, (std::set<ProductContainer*>{ContainerOf("crate"), ovenOutput}));

    WorkerManager* feeders = Group("feeders");
    // Asserted rather than expected because the next lines index element 0.
    ASSERT_EQ(feeders->inputWorkPlaces.size(), 1u);
    EXPECT_TRUE(feeders->inputWorkPlaces[0]->Container()->IsInput());
    EXPECT_EQ(feeders->inputWorkPlaces[0]->Container()->ProductData()->ID, 1);
    ASSERT_EQ(feeders->outputWorkPlaces.size(), 1u);
    EXPECT_EQ(feeders->outputWorkPlaces[0]->Container(), ContainerOf("crate"));
    // This map has no WorkerSlot entries, so the slots checked here come with the stations
    // themselves.
    for (auto* group : {shelves, feeders})
        for (auto& p : group->inputWorkPlaces) EXPECT_NE(p->WorkerSlot(), nullptr);
}

// The group stands at (4, 0, 5), 1 unit from the near shelf and about 12 from the far one. The
// test then takes the choices away one by one: first the near shelf is filled, then the far one is
// switched off.
TEST_F(WorkerBotTest, TheNearestPlaceWithRoomForACarriedKindIsChosen) {
    Build(Mart() + R"(,
        {"name": "shelves", "kind": "WorkerGroup", "position": [4, 0, 5], "params": {"stations": ["near", "far", "bakery"]}})");
    WorkerManager* m = Group("shelves");
    ProductContainer* near = ContainerOf("near");
    ProductContainer* far = ContainerOf("far");
    // Keys are product IDs. The values are all 0, so it is the presence of a key that selects a
    // place, and an empty map gets none.
    const std::map<int, int> apples{{1, 0}}, bread{{2, 0}}, nothing;
    EXPECT_EQ(m->GetNearestInputWorkPlace(apples), PlaceOf(near));
    EXPECT_EQ(m->GetNearestInputWorkPlace(bread), PlaceOf(ContainerOf("bakery")));
    EXPECT_EQ(m->GetNearestInputWorkPlace(nothing), nullptr);
    Fill(near, 4);
    EXPECT_EQ(m->GetNearestInputWorkPlace(apples), PlaceOf(far)) << "the near shelf is full";
    // The shelf component is on a parent of its container, and it is the whole shelf that is
    // switched off. Near is still full, so no apple place is left.
    far->gameObject()->GetComponentInParent<StoreShelf>()->gameObject()->SetActive(false);
    EXPECT_EQ(m->GetNearestInputWorkPlace(apples), nullptr) << "the far one is not in the mart";

    // Outputs: only those holding products, drawn among them.
    EXPECT_EQ(m->GetOutputWorkPlace(), nullptr);
    // The oven's output stays empty, which leaves the draw a single candidate and makes the result
    // certain.
    Fill(ContainerOf("crate"), 2);
    EXPECT_EQ(m->GetOutputWorkPlace(), PlaceOf(ContainerOf("crate")));
    EXPECT_EQ(m->GetNearestOutputWorkPlace(), PlaceOf(ContainerOf("crate")));
}

TEST_F(WorkerBotTest, AWorkerCarriesFromOutputsToItsShelvesAndBinsWhatNothingTakes) {
    Build(Mart() + R"(,
        {"name": "bin", "kind": "RecyleBin", "position": [8, 0, 0]},
        {"name": "shelves", "kind": "WorkerGroup", "position": [4, 0, 5], "params": {"stations": ["near"]}},
        {"name": "hand", "kind": "Worker", "position": [0, 0, 0], "params": {"group": "shelves", "carry": 3}})");
    ProductContainer* crate = ContainerOf("crate");
    ProductContainer* near = ContainerOf("near");
    // Six apples make two full loads of 3. The shelf has 4 slots, so two apples must be left in
    // the worker's hands.
    Fill(crate, 6);
    auto* worker = GameObject::Find("hand")->GetComponent<WorkerBot>();
    ASSERT_NE(worker, nullptr);
    StackCollector* carrier = worker->Collector();
    RunFor(0.1f);
    ASSERT_TRUE(worker->GetStateMachine()->IsIn<CollectingState>());
    EXPECT_EQ(worker->WorkPlaceTarget(), PlaceOf(crate));

    // Three to a crate, one per 0.1 s once there; then the 4-slot shelf takes all three, and one
    // more of the next crate.
    ASSERT_TRUE(RunUntil([&] { return worker->GetStateMachine()->IsIn<ShelvingState>(); }, 10));
    // A full load is what ends collecting here: 3 carried leaves 6 - 3 = 3 in the crate.
    EXPECT_EQ(carrier->Count(), 3);
    EXPECT_EQ(crate->ProductCount(), 3);
    ASSERT_TRUE(RunUntil([&] { return near->ProductCount() == 4 && carrier->Count() == 2; }, 20));
    // A full shelf doesn't end the state at once; the worker waits with its two apples until the
    // give-up time runs out.
    EXPECT_TRUE(worker->GetStateMachine()->IsIn<ShelvingState>());

    // 15 s after its last try at a place with room it gives up and bins the two, newest first.
    RunFor(14.0f);
    EXPECT_TRUE(worker->GetStateMachine()->IsIn<ShelvingState>());
    EXPECT_EQ(carrier->Count(), 2);
    // Together with the check after 14 s this brackets the give-up time: not yet at 14 s, but by
    // about 16 s.
    ASSERT_TRUE(RunUntil([&] { return worker->GetStateMachine()->IsIn<RecylingState>(); }, 2));
    ASSERT_TRUE(RunUntil([&] { return carrier->IsEmpty(); }, 10));
    // The two apples went to the bin: the shelf still holds 4 and none came back to the crate.
    EXPECT_EQ(near->ProductCount(), 4);
    EXPECT_EQ(crate->ProductCount(), 0);
    // Checked in the frame the carrier is first seen empty, so the switch back to collecting can't
    // come any later.
    EXPECT_TRUE(worker->GetStateMachine()->IsIn<CollectingState>());
}

TEST_F(WorkerBotTest, WithoutABinInTheMartAWorkerKeepsItsGoodsUntilOneIsThere) {
    Build(Mart() + R"(,
        {"name": "bin", "kind": "RecyleBin", "position": [8, 0, 0]},
        {"name": "shelves", "kind": "WorkerGroup", "position": [4, 0, 5], "params": {"stations": ["bakery"]}},
        {"name": "hand", "kind": "Worker", "position": [0, 0, 0], "params": {"group": "shelves", "carry": 2}})");
    // Fetched while still active; the same pointer later switches the bin back on.
    GameObject* bin = GameObject::Find("bin");
    bin->SetActive(false);  // not bought yet
    auto* mart = GameObject::Find("mart")->GetComponent<MartManager>();
    EXPECT_EQ(mart->FindNearestRecyleBin(), nullptr);
    // Two loaves match the carry limit of 2, so the worker leaves with a full load and empties the
    // tray.
    Fill(ContainerOf("oven"), 2);
    Fill(ContainerOf("bakery"), 4);  // full: the bread has nowhere to go
    auto* worker = GameObject::Find("hand")->GetComponent<WorkerBot>();
    // The limit has to cover the walk, the pick-up and the whole give-up wait at a shelf that
    // never has room.
    ASSERT_TRUE(RunUntil([&] { return worker->GetStateMachine()->IsIn<RecylingState>(); }, 40));
    RunFor(10);
    EXPECT_EQ(worker->Collector()->Count(), 2) << "no bin: it holds on to them";
    bin->SetActive(true);
    // The bin is found as soon as it is active, with no rebuild of the map and no frame in
    // between.
    EXPECT_EQ(mart->FindNearestRecyleBin(), bin->GetComponent<RecyleBinWorkPlace>());
    // Nothing prompts the worker: it is still in the recycling state and must notice the bin by
    // itself.
    ASSERT_TRUE(RunUntil([&] { return worker->Collector()->IsEmpty(); }, 10));
    EXPECT_TRUE(worker->GetStateMachine()->IsIn<CollectingState>());
}

TEST_F(WorkerBotTest, AWorkerSlotPointPlacesWhereWorkersStand) {
    Build(Mart() + R"(,
        {"name": "bin", "kind": "RecyleBin", "position": [8, 0, 0]},
        {"name": "crate_slot", "kind": "WorkerSlot", "position": [-6, 0, -4], "yaw": 90, "params": {"station": "crate"}},
        {"name": "oven_in", "kind": "WorkerSlot", "position": [9, 0, -8], "params": {"station": "oven", "tray": "input0"}},
        {"name": "bin_slot", "kind": "WorkerSlot", "position": [8, 0, 2], "params": {"station": "bin"}})");
    // A null slot counts as not near, so the EXPECT_TRUE checks also prove that the slot exists.
    auto near = [](Transform* t, Vector3 at) { return t && Vector3::Distance(t->position(), at) < 1e-3f; };
    EXPECT_TRUE(near(PlaceOf(ContainerOf("crate"))->WorkerSlot(), {-6, 0, -4}));
    // The tray "input0" in the map entry is the oven's child "Input0".
    auto* input = GameObject::Find("oven")->transform()->Find("Input0")->gameObject();
    EXPECT_TRUE(near(input->GetComponent<ProductWorkPlace>()->WorkerSlot(), {9, 0, -8}));
    EXPECT_FALSE(near(PlaceOf(ContainerOf("oven"))->WorkerSlot(), {9, 0, -8})) << "the output keeps its own";
    auto* mart = GameObject::Find("mart")->GetComponent<MartManager>();
    ASSERT_NE(mart->FindNearestRecyleBin(), nullptr);
    EXPECT_TRUE(near(mart->FindNearestRecyleBin()->WorkerSlot(), {8, 0, 2}));

    // One slot per tray; a slot names a station that has one.
    for (
        const std::string& extra :
        {std::string(
             R"({"name": "again", "kind": "WorkerSlot", "position": [-6, 0, -3], "params": {"station": "crate"}})"),
         std::string(
             R"({"name": "odd", "kind": "WorkerSlot", "position": [0, 0, 0], "params": {"station": "oven"}})"),
         std::string(
             R"({"name": "odd", "kind": "WorkerSlot", "position": [0, 0, 0], "params": {"station": "mart"}})")}) {
        SCOPED_TRACE(extra);
        // BuildMap is called without running a frame, so the error has to come from the build
        // itself. In turn: the crate already has crate_slot, the oven is named without a tray
        // though it was accepted with one above, and the mart is no station with a tray.
        EXPECT_THROW(
            BuildMap(Map(
                Mart() +
                R"(, {"name": "crate_slot", "kind": "WorkerSlot", "position": [-6, 0, -4], "params": {"station": "crate"}}, )" +
                extra)),
            MapError);
    }
}

TEST_F(WorkerBotTest, GroupsAndWorkersMustNameWhatTheyServe) {
    // Both prefixes stop right after "params":, so each case supplies the params object and one
    // more brace to close the entry.
    const std::string group = R"({"name": "crew", "kind": "WorkerGroup", "position": [0, 0, 0], "params": )";
    const std::string worker = R"({"name": "hand", "kind": "Worker", "position": [0, 0, 0], "params": )";
    // From the sixth case on, a valid group comes first, so the second entry is what must be
    // refused: crew2 claims a shelf that crew already stocks, or a worker names a shelf as its
    // group, carries 0, or has a pace or carrier that isn't accepted.
    for (
        const std::string& entries : {
            group + R"({"stations": ["crate"]}})",         // a creator is fetched from, never stocked
            group + R"({"stations": ["nowhere"]}})",       // no such entry
            group + R"({"stations": []}})",                // stocks nothing
            group + R"({"stations": ["near", "near"]}})",  // twice
            group + R"({}})",                              // missing
            group + R"({"stations": ["near"]}}, )" +
                R"({"name": "crew2", "kind": "WorkerGroup", "position": [0, 0, 0], "params": {"stations": ["far", "near"]}})",
            group + R"({"stations": ["near"]}}, )" + worker + R"({"group": "near"}})",
            group + R"({"stations": ["near"]}}, )" + worker + R"({"group": "crew", "carry": 0}})",
            group + R"({"stations": ["near"]}}, )" + worker + R"({"group": "crew", "pace": 2}})",
            group + R"({"stations": ["near"]}}, )" + worker + R"({"group": "crew", "carrier": "bag"}})",
        }) {
        // Prints the entries of the failing case, as all of them share one assertion.
        SCOPED_TRACE(entries);
        EXPECT_THROW(BuildMap(Map(Mart() + ", " + entries)), MapError);
    }
}

}  // namespace
