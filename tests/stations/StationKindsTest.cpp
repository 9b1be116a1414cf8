/*
 * Builds maps from JSON text and checks that the station kinds refuse bad entries with a precise
 * message and turn good ones into stations that work together. MapText() wraps entry texts into a
 * whole map, and ParseMap, ValidateMap and BuildMap then take it from text to scene. Mistakes in
 * an entry's own fields must show by the time ValidateMap ends, while a point that names the wrong
 * station is reported by BuildMap. The registry of kinds is shared, so the fixture clears it
 * before and after a test and registers the kinds anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/ProductCatalogue.h"
#include "characters/ProductsManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "state/DataIdentifier.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "stations/CashierDesk.h"
#include "stations/ContainerPlayerTrigger.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/ManufacturingMachine.h"
#include "stations/MartManager.h"
#include "stations/ProductCreator.h"
#include "stations/RecyleBin.h"
#include "stations/StationKinds.h"
#include "stations/StoreShelf.h"
#include "support/ProductsFixture.h"

using namespace Engine;
using namespace Maps;

namespace {

// Pads the decimal number with zeros to the 32 hexadecimal digits an id must have, so Id(12) is
// thirty zeros and "12". The number must not be negative, because a minus sign is not a digit.
std::string Id(int n) {
    std::string s = std::to_string(n);
    return std::string(32 - s.size(), '0') + s;
}

// A map around the given entries (each a JSON object text).
std::string MapText(const std::vector<std::string>& entries) {
    std::string text = R"({"format": 1, "map": 0, "floor": {"min": [-20, -20], "max": [20, 20]},
                           "player": {"position": [0, 0, 0]}, "entries": [)";
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entry i without a position gets x = 2i - 10 at z = -15, so the first two stand at -10
        // and -8. The text goes into this copy right after the opening brace with a comma behind
        // it, so an entry must have at least one field of its own.
        std::string e = entries[i];
        // Entries without a place stand in a row.
        if (e.find("\"position\"") == std::string::npos)
            e.insert(1, "\"position\": [" + std::to_string(2 * static_cast<int>(i) - 10) + ", 0, -15], ");
        text += (i ? "," : "") + e;
    }
    return text + "]}";
}

class StationKindsTest : public TestSupport::ProductsTest {
protected:
    void SetUp() override {
        ProductsTest::SetUp();
        MapKinds::Clear();
        auto catalogue = std::make_shared<ProductCatalogue>();
        // The product IDs in the map texts refer to this catalogue: 0 is money, 1 is apple and 2
        // is bread.
        catalogue->products = {money, apple, bread};
        RegisterStationKinds(catalogue);
        // The zones' own kind comes with the zones; the mart only counts them.
        MapKinds::Register({"UnlockFeatureZone", nullptr, nullptr, false});
    }
    void TearDown() override {
        MapKinds::Clear();
        ProductsTest::TearDown();
    }
    // Reports a missing object by name. It finds active objects only, so a station hidden by its
    // zone must be reached another way.
    static GameObject* Built(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    static bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-3f; }
};

TEST_F(StationKindsTest, BadParamsStopTheLoadWithAMessageNamingTheEntry) {
    struct Case {
        std::string entry;
        std::string message;
    };
    // These prefixes have no braces: a case adds the opening brace in front, and its params and
    // the closing brace behind. Their ids are valid, so the error that is found lies in the
    // params.
    const std::string machine = R"("name": "oven", "kind": "ManufacturingMachine", "id": ")" + Id(1) + "\", ";
    const std::string shelf = R"("name": "fruit", "kind": "StoreShelf", "id": ")" + Id(2) + "\", ";
    const std::string desk = R"("name": "till", "kind": "CashierDesk", "id": ")" + Id(3) + "\", ";
    // The cases cover missing and unknown fields, numbers outside their range, unknown or unfit
    // products, and values that do not agree, such as a capacity of 8 for an input with 6 slots.
    const Case cases[] = {
        {"{" + machine + R"("params": {"output": {"product": 2}}})",
         R"(entries[0] "oven": params: inputs: is missing)"},
        {"{" + machine + R"("params": {"inputs": [], "output": {"product": 2}}})",
         R"(entries[0] "oven": params: inputs: must list 1 to 4 trays)"},
        {"{" + machine + R"("params": {"inputs": [{"product": 99}], "output": {"product": 2}}})",
         R"(entries[0] "oven": params: inputs[0]: product: no product kind has ID 99)"},
        {"{" + machine + R"("params": {"inputs": [{"product": 0}], "output": {"product": 2}}})",
         R"(params: inputs[0]: product: ID 0 is the money kind; stations hold goods)"},
        {"{" + machine +
             R"("params": {"inputs": [{"product": 1}], "output": {"product": 2}, "times": [2, 0]}})",
         R"(entries[0] "oven": params: times: must be a list of numbers from 0.1 to 600)"},
        {"{" + machine +
             R"("params": {"inputs": [{"product": 1, "slots": 6}], "output": {"product": 2}, "capacities": [4, 8]}})",
         R"(entries[0] "oven": params: capacities: 8 is more than the 6 slots of inputs[0])"},
        {"{" + machine + R"("params": {"inputs": [{"product": 1}], "output": {"product": 2}, "time": 3}})",
         R"(entries[0] "oven": params: time: is not a known field here)"},
        {"{" + machine + R"("params": {"inputs": [{"product": 1, "id": "xyz"}], "output": {"product": 2}}})",
         R"(entries[0] "oven": params: inputs[0]: id: must be 32 lowercase hexadecimal digits)"},
        {R"({"name": "oven", "kind": "ManufacturingMachine", "params": {}})",
         R"(entries[0] "oven": id: is missing (ManufacturingMachine saves its state))"},
        {R"({"name": "crate", "kind": "ProductCreator", "id": ")" + Id(4) +
             R"(", "params": {"product": 1, "delay": 0}})",
         R"(entries[0] "crate": params: delay: must be a number from 0.1 to 600)"},
        {"{" + shelf + R"("params": {"product": 1, "customers": 0}})",
         R"(entries[0] "fruit": params: customers: must be a whole number from 1 to 10)"},
        {"{" + shelf + R"("params": {"slots": 4}})", R"(entries[0] "fruit": params: product: is missing)"},
        {"{" + desk + R"("params": {"queue": 13}})",
         R"(entries[0] "till": params: queue: must be a whole number from 1 to 12)"},
        {"{" + desk + R"("params": {"money": -1}})",
         R"(entries[0] "till": params: money: must be a whole number from 0 to 1000)"},
        {R"({"name": "bin", "kind": "RecyleBin", "params": {"colour": "#ffffff"}})",
         R"(entries[0] "bin": params: colour: is not a known field here)"},
        {R"({"name": "mart", "kind": "Mart", "params": {"products": [1, 2, 1]}})",
         R"(entries[0] "mart": params: products: lists ID 1 twice)"},
        {R"({"name": "q", "kind": "QueuePlace", "params": {}})",
         R"(entries[0] "q": params: desk: is missing)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        try {
            // Parsing and validating are both inside the try, so a case passes whichever of them
            // throws the expected error.
            ValidateMap(ParseMap(MapText({k.entry}), "map0.json"));
            ADD_FAILURE() << "no error";
        } catch (const MapError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
            // A search with rfind from 0 can match only at the very beginning, so this checks that
            // the message opens with the map's name.
            EXPECT_EQ(std::string(e.what()).rfind("map0.json: ", 0), 0u) << e.what();
        }
    }
}

// The mistakes here lie between entries: one refers by name to a station of the wrong kind, to
// none at all or to a tray that the station does not have, or a second Mart stands beside the
// first.
TEST_F(StationKindsTest, PointsNamingTheWrongStationStopTheBuild) {
    const std::string shelf =
        R"({"name": "fruit", "kind": "StoreShelf", "id": ")" + Id(2) + R"(", "params": {"product": 1}})";
    const std::string oven = R"({"name": "oven", "kind": "ManufacturingMachine", "id": ")" + Id(1) +
                             R"(", "params": {"inputs": [{"product": 1}], "output": {"product": 2}}})";
    struct Case {
        std::vector<std::string> entries;
        std::string message;
    };
    const Case cases[] = {
        {{shelf, R"({"name": "q", "kind": "QueuePlace", "params": {"desk": "fruit"}})"},
         R"(entries[1] "q": params: desk: "fruit" is a StoreShelf, not a CashierDesk)"},
        {{R"({"name": "q", "kind": "QueuePlace", "params": {"desk": "till"}})"},
         R"(entries[0] "q": params: desk: no entry is named "till")"},
        {{oven, R"({"name": "p", "kind": "ProductSlot", "params": {"station": "oven", "tray": "input1"}})"},
         R"(entries[1] "p": params: tray: "input1" is not a tray of "oven" ("output" or "input0" to "input0"))"},
        {{oven, R"({"name": "p", "kind": "ProductSlot", "params": {"station": "oven"}})"},
         R"(entries[1] "p": params: tray: is missing of "oven")"},
        {{shelf, R"({"name": "p", "kind": "ProductSlot", "params": {"station": "fruit", "tray": "output"}})"},
         R"(entries[1] "p": params: tray: only a ManufacturingMachine has trays to choose from)"},
        {{R"({"name": "m1", "kind": "Mart"})", R"({"name": "m2", "kind": "Mart"})"},
         R"(entries[0] "m1": kind: a map has one Mart entry, this one has 2)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        // Parsing is outside the try: these maps must parse, and the error must come from building
        // them.
        MapDefinition def = ParseMap(MapText(k.entries), "map0.json");
        try {
            BuildMap(def);
            ADD_FAILURE() << "no error";
        } catch (const MapError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
        // "Map 0" is the object that holds the built stations, so finding none shows that those
        // made before the error are gone too.
        EXPECT_EQ(GameObject::Find("Map 0"), nullptr) << "nothing of a broken map stays";
        Frame();
    }
}

TEST_F(StationKindsTest, AMartBuildsItsStationsWiredTogether) {
    // The entries cover both ways to give a station its points. "fruit" and "till" only state
    // numbers and get places made for them, while "bakery", "till2" and the oven's output take
    // theirs from CustomerSlot, QueuePlace and ProductSlot entries. wait_2 stands before wait_1,
    // so the order in the map can be told apart from the order of the names.
    const std::vector<std::string> entries = {
        R"({"name": "mart", "kind": "Mart", "params": {"products": [1, 2]}})",
        R"({"name": "crate", "kind": "ProductCreator", "id": ")" + Id(1) +
            R"(", "position": [-8, 0, -6], "params": {"product": 1, "delay": 1.5, "slots": 4}})",
        R"({"name": "oven", "kind": "ManufacturingMachine", "id": ")" + Id(2) +
            R"(", "position": [0, 0, -6], "yaw": 90, "params": {"inputs": [{"product": 1}, {"product": 2}],
               "output": {"product": 2, "id": ")" +
            Id(3) + R"("}, "times": [2, 1.5, 1], "capacities": [3, 4]}})",
        R"({"name": "out_a", "kind": "ProductSlot", "position": [3, 0, -3], "params": {"station": "oven", "tray": "output"}})",
        R"({"name": "out_b", "kind": "ProductSlot", "position": [3.5, 0, -3], "params": {"station": "oven", "tray": "output"}})",
        R"({"name": "fruit", "kind": "StoreShelf", "id": ")" + Id(4) +
            R"(", "position": [6, 0, 0], "params": {"product": 1, "customers": 2}})",
        R"({"name": "bakery", "kind": "StoreShelf", "id": ")" + Id(5) +
            R"(", "position": [-6, 0, 0], "params": {"product": 2}})",
        R"({"name": "wait_2", "kind": "CustomerSlot", "position": [-5, 0, 2], "params": {"shelf": "bakery"}})",
        R"({"name": "wait_1", "kind": "CustomerSlot", "position": [-7, 0, 2], "params": {"shelf": "bakery"}})",
        R"({"name": "till", "kind": "CashierDesk", "id": ")" + Id(6) +
            R"(", "position": [0, 0, 6], "params": {"money": 12, "queue": 3}})",
        R"({"name": "till2", "kind": "CashierDesk", "id": ")" + Id(7) +
            R"(", "position": [10, 0, 6], "lockedBy": "zone", "params": {}})",
        R"({"name": "line_a", "kind": "QueuePlace", "position": [10, 0, 8], "params": {"desk": "till2"}})",
        R"({"name": "line_b", "kind": "QueuePlace", "position": [11, 0, 9], "params": {"desk": "till2"}})",
        R"({"name": "bin", "kind": "RecyleBin", "position": [-10, 0, 8]})",
        R"({"name": "zone", "kind": "UnlockFeatureZone", "position": [10, 0, 3]})",
        R"({"name": "zone2", "kind": "UnlockFeatureZone", "position": [12, 0, 3]})",
    };
    BuildMap(ParseMap(MapText(entries), "map0.json"));
    Frame();

    auto* mart = ServiceLocator::Instance()->GetService<MartManager>(false);
    ASSERT_NE(mart, nullptr);
    auto* till = Built("till")->GetComponent<CashierDesk>();
    auto* fruit = Built("fruit")->GetComponent<StoreShelf>();
    auto* bakery = Built("bakery")->GetComponent<StoreShelf>();
    ASSERT_EQ(mart->cashierDesks.size(), 2u);
    EXPECT_EQ(mart->cashierDesks[0].Get(), till);
    CashierDesk* till2 = mart->cashierDesks[1].Get();  // hidden by its zone, so not found by name
    ASSERT_NE(till2, nullptr);
    EXPECT_EQ(till2->gameObject()->name(), "till2");
    ASSERT_EQ(mart->stores.size(), 2u);
    EXPECT_EQ(mart->GetStore(2), bakery);
    EXPECT_EQ(mart->unlockFeatureZones.size(), 2u);
    EXPECT_EQ(mart->GetNearestCashierDesk(), till) << "the locked desk is not active";
    auto* products = ServiceLocator::Instance()->GetService<ProductsManager>(false);
    ASSERT_NE(products, nullptr);
    // The Mart entry lists IDs 1 and 2, so money is in the catalogue but not among the mart's
    // products.
    EXPECT_EQ(products->productDatas, (std::vector<std::shared_ptr<ProductData>>{apple, bread}));

    // The machine: two inputs sized to the largest capacity, an output on its two slot points,
    // identities derived from the entry's where not given.
    auto* oven = Built("oven")->GetComponent<ManufacturingMachine>();
    ASSERT_EQ(oven->inputContainers.size(), 2u);
    EXPECT_EQ(oven->timeManufacture, 2.0f);
    EXPECT_EQ(oven->manuTimes, (std::vector<float>{2, 1.5f, 1}));
    std::vector<std::string> ids;
    for (int i = 0; i < 2; ++i) {
        auto* in =
            static_cast<FixedPositionProductContainer*>(oven->inputContainers[static_cast<size_t>(i)].Get());
        EXPECT_EQ(in->productSlots.size(), 4u);
        EXPECT_TRUE(in->isInput);
        EXPECT_FALSE(in->isOutput);
        ids.push_back(in->gameObject()->GetComponent<DataIdentifier>()->UniqueID);
        // The inputs give no id, so theirs is derived from the oven's id and the tray's name. The
        // same map therefore leads to the same ids when it is built again.
        EXPECT_EQ(ids.back(), DerivedStationId(Id(2), "input" + std::to_string(i)));
    }
    auto* out = static_cast<FixedPositionProductContainer*>(oven->outputContainer.Get());
    EXPECT_EQ(out->gameObject()->GetComponent<DataIdentifier>()->UniqueID, Id(3));
    ASSERT_EQ(out->productSlots.size(), 2u);
    // The oven is turned by 90 degrees, but the slots stand where their entries put them: a
    // ProductSlot position is a place on the map, not one relative to the station.
    EXPECT_TRUE(Near(out->productSlots[0]->position(), {3, 0, -3}));
    EXPECT_TRUE(Near(out->productSlots[1]->position(), {3.5f, 0, -3}));
    EXPECT_EQ(out->productData, bread.get());
    // Every tray trades with the player and every body blocks walking.
    for (ProductContainer* c : {oven->inputContainers[0].Get(), oven->inputContainers[1].Get(),
                                static_cast<ProductContainer*>(out)}) {
        auto* trigger = c->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        // The trigger must refer to the container on its own object; a link to another tray would
        // make the player trade with the wrong one.
        EXPECT_EQ(c->gameObject()->GetComponent<ContainerPlayerTrigger>()->container.Get(), c);
    }
    EXPECT_NE(oven->gameObject()->GetComponent<NavMeshObstacle>(), nullptr);

    // It runs: one product in each input makes a bread in the output.
    oven->inputContainers[0]->GenerateObject();
    oven->inputContainers[1]->GenerateObject();
    // This covers one cycle of 2 s, the first listed time. The inputs held one product each, so no
    // second cycle can follow.
    RunFor(2.2f);
    EXPECT_EQ(out->ProductCount(), 1);

    auto* crate = Built("crate")->GetComponent<ProductCreator>();
    EXPECT_EQ(crate->delaySpawnTime, 1.5f);
    EXPECT_EQ(crate->container->ProductData(), apple.get());
    EXPECT_EQ(crate->container->gameObject()->GetComponent<DataIdentifier>()->UniqueID, Id(1));
    EXPECT_GE(crate->container->ProductCount(), 1) << "it has been filling";

    // "fruit" has no CustomerSlot entries, so its two places come from "customers": 2.
    EXPECT_EQ(fruit->QueueCount(), 2);
    EXPECT_EQ(fruit->Container()->ProductData(), apple.get());
    ASSERT_EQ(bakery->QueueCount(), 2);
    EXPECT_TRUE(Near(bakery->queuePositions[0]->position(), {-5, 0, 2})) << "points in file order";
    EXPECT_TRUE(Near(bakery->queuePositions[1]->position(), {-7, 0, 2}));
    EXPECT_EQ(static_cast<FixedPositionProductContainer*>(bakery->Container())->productSlots.size(), 8u);

    // These three places come from "queue": 3, whereas those of till2 below come from its two
    // QueuePlace entries.
    EXPECT_EQ(till->queuePositions.size(), 3u);
    ASSERT_NE(till->MoneyContainer(), nullptr);
    EXPECT_EQ(till->MoneyContainer()->ProductCount(), 12) << "the starting money";
    EXPECT_EQ(till->MoneyContainer()->ProductData(), money.get());
    EXPECT_NE(till->ThiefSlot(), nullptr);
    EXPECT_NE(till->packagingBoxTemplate, nullptr);
    ASSERT_EQ(till2->queuePositions.size(), 2u);
    EXPECT_TRUE(Near(till2->queuePositions[1]->position(), {11, 0, 9}));
    // till2 is fully built but stays inactive, because its entry is locked by "zone".
    EXPECT_FALSE(till2->gameObject()->activeInHierarchy());

    EXPECT_NE(Built("bin")->GetComponent<RecyleBin>()->collectPoint.Get(), nullptr);

    // Every saved container has an identity of its own.
    std::vector<DataIdentifier*> identities;
    // The second argument includes inactive objects; without it the heap of the locked desk would
    // be missed and the count would be 7.
    Built("Map 0")->GetComponentsInChildren<DataIdentifier>(identities, true);
    std::set<std::string> distinct;
    for (DataIdentifier* d : identities) distinct.insert(d->UniqueID);
    // A set drops duplicates, so equal sizes mean that no id occurs twice. Two containers with one
    // id would overwrite each other's saved count.
    EXPECT_EQ(distinct.size(), identities.size());
    EXPECT_EQ(identities.size(), 8u) << "crate, oven x3, two shelves, two desks' heaps";
}

}  // namespace
