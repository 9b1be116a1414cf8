/*
 * Builds whole maps from JSON text and checks how the unlock zones in them are read, linked to
 * other entries and bought. MapText and Zone put the text together, ParseMap and BuildMap turn it
 * into game objects under the root "Map 0", and Entry finds those again by name. The registry of
 * map kinds is not tied to one test, so the fixture clears it before registering the station and
 * zone kinds and again on the way out. Purchases are made by hand: OnPlayerEnter, a wait longer
 * than the grace, then OnPlayerStay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/ProductCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshObstacle.h"
#include "progression/LockedFeature.h"
#include "progression/UnlockFeatureZone.h"
#include "progression/ZoneKinds.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/DataManager.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "stations/ProductCreator.h"
#include "stations/StationKinds.h"
#include "stations/StoreShelf.h"
#include "support/ProductsFixture.h"
#include "ui/GuiTemplates.h"
#include "ui/world/TransformFollowerUI.h"

using namespace Engine;
using namespace Maps;

namespace {

// Pads the number on the left with 'b' to 32 characters, so Id(9) is 31 b's and a 9. An int never
// prints longer than that, so the subtraction cannot wrap round.
std::string Id(int n) {
    std::string s = std::to_string(n);
    return std::string(32 - s.size(), 'b') + s;
}

// The mart goes after the given entries, so the first one passed is entries[0] in error messages.
// Its text starts with a comma, so an empty list would give malformed JSON.
std::string MapText(const std::vector<std::string>& entries) {
    std::string text = R"({"format": 1, "map": 0, "floor": {"min": [-20, -20], "max": [20, 20]},
                           "player": {"position": [0, 0, 0]}, "entries": [)";
    for (size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
    return text + R"(, {"name": "mart", "kind": "Mart", "position": [0, 0, 19]}]})";
}

// params has to be a complete JSON object. extra lands right after the position, so it must bring
// its own leading comma. The x position follows from the id and keeps zones apart: id 1 stands at
// x = -7, id 2 at x = -4.
std::string Zone(const std::string& name, int id, const std::string& params, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "kind": "UnlockFeatureZone", "id": ")" + Id(id) +
           R"(", "position": [)" + std::to_string(id * 3 - 10) + R"(, 0, 5])" + extra + R"(, "params": )" +
           params + "}";
}

// lockedBy ties this shelf to zone_a, which then holds the shelf's LockedFeature. The tutorial
// test writes its own shelf without a lock.
const std::string kShelf = R"({"name": "fruit", "kind": "StoreShelf", "id": ")" + Id(9) +
                           R"(", "position": [0, 0, 10], "lockedBy": "zone_a", "params": {"product": 1}})";

class ZoneKindsTest : public TestSupport::ProductsTest {
protected:
    // The base goes first because the products listed in the catalogue are its members. The
    // DataManager's object stays inactive until the component is on it.
    void SetUp() override {
        ProductsTest::SetUp();
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        data = dataObject->AddComponent<DataManager>();
        dataObject->SetActive(true);
        MapKinds::Clear();
        auto catalogue = std::make_shared<ProductCatalogue>();
        catalogue->products = {money, apple, bread};
        RegisterStationKinds(catalogue);
        RegisterZoneKinds(catalogue);
    }
    // The registered kinds were given a catalogue that points at the base's products, so they are
    // dropped before the base's own teardown.
    void TearDown() override {
        MapKinds::Clear();
        ProductsTest::TearDown();
    }
    // Built entries by name, hidden ones too.
    static GameObject* Entry(const std::string& name) {
        GameObject* root = GameObject::Find("Map 0");
        Transform* t = root ? root->transform()->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Null when no such entry was built and also when the entry is of another kind, so tests
    // assert the result before using it.
    static UnlockFeatureZone* ZoneNamed(const std::string& name) {
        GameObject* go = Entry(name);
        return go ? go->GetComponent<UnlockFeatureZone>() : nullptr;
    }
    DataManager* data = nullptr;
};

TEST_F(ZoneKindsTest, BadZoneEntriesStopTheLoadNamingTheEntry) {
    struct Case {
        std::vector<std::string> entries;
        // Only a part of the full text, looked up with find, so a case may leave out the entry
        // prefix that others spell out.
        std::string message;
    };
    // The list position shows in the message: zone_b is passed second and is reported as
    // entries[1]. The last case is raw JSON because Zone always writes an id.
    const Case cases[] = {
        {{Zone("zone_a", 1, "{}")}, R"(entries[0] "zone_a": params: price: is missing)"},
        {{Zone("zone_a", 1, R"({"price": -1})")},
         R"(params: price: must be a whole number from 0 to 999999)"},
        {{Zone("zone_a", 1, R"({"price": 5, "cost": 3})")}, R"(params: cost: is not a known field here)"},
        {{Zone("zone_a", 1, R"({"price": 5, "conditions": ["zone_a"]})")},
         R"(params: conditions: a zone cannot wait for itself)"},
        {{Zone("zone_a", 1, R"({"price": 5, "conditions": ["nobody"]})")},
         R"(entries[0] "zone_a": params.conditions[0]: no entry is named "nobody")"},
        {{Zone("zone_a", 1, R"({"price": 5, "conditions": ["fruit"]})"), kShelf},
         R"(params.conditions[0]: "fruit" is a StoreShelf, not an UnlockFeatureZone)"},
        {{Zone("zone_a", 1, R"({"price": 5})"),
          Zone("zone_b", 2, R"({"price": 5})", R"(, "lockedBy": "zone_a")")},
         R"(entries[1] "zone_b": lockedBy: zones wait for other zones through params.conditions)"},
        {{Zone("zone_a", 1, R"({"price": 5, "tutorial": {"pointer": true, "target": "fruit"}})"), kShelf},
         R"(params: tutorial: target: is not a known field here)"},
        {{Zone("zone_a", 1, R"({"price": 5, "tutorial": {"time": -1}})")},
         R"(params: tutorial: time: must be a number from 0 to 30)"},
        {{R"({"name": "zone_a", "kind": "UnlockFeatureZone", "position": [0, 0, 0], "params": {"price": 5}})"},
         R"(entries[0] "zone_a": id: is missing (UnlockFeatureZone saves its state))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Parsing and building share the try, so a case passes whichever of the two rejects it.
        // ADD_FAILURE does not end the test, so the cases after it still run.
        try {
            BuildMap(ParseMap(MapText(c.entries), "map0.json"));
            ADD_FAILURE() << "loaded";
        } catch (const MapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ZoneKindsTest, ZoneRevealsTheEntriesItLocksAndOpensTheZoneWaitingForIt) {
    BuildMap(ParseMap(MapText({Zone("zone_a", 1, R"({"price": 1})"), kShelf,
                               Zone("zone_b", 2, R"({"price": 40, "conditions": ["zone_a"]})")}),
                      "map0.json"));
    Frame();
    UnlockFeatureZone* a = ZoneNamed("zone_a");
    UnlockFeatureZone* b = ZoneNamed("zone_b");
    GameObject* shelf = Entry("fruit");
    ASSERT_TRUE(a && b && shelf);
    ASSERT_EQ(a->LockedFeature(), shelf->GetComponent<LockedFeature>());
    EXPECT_EQ(b->LockedFeature(), nullptr);
    // This has to be an assert: the loops over the obstacles below would pass without checking
    // anything if the list were empty.
    ASSERT_FALSE(a->LockedFeature()->obstacles.empty()) << "the shelf's body blocks navigation";
    EXPECT_EQ(a->CoinToBuy(), 1);
    EXPECT_NE(a->moneyTemplate, nullptr);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(shelf->activeSelf());

    // A price of 1 is a single slice, so one OnPlayerStay after the grace completes the purchase.
    // The 4 coins left could not pay for zone_b.
    data->EarnMoney(5);
    a->OnPlayerEnter(nullptr);
    RunFor(0.6f);
    a->OnPlayerStay(nullptr);
    ASSERT_TRUE(a->IsBought());
    // No frame runs between the purchase and these checks, so the shelf and zone_b must be
    // switched on within OnPlayerStay itself.
    EXPECT_TRUE(shelf->activeSelf());
    for (auto& o : a->LockedFeature()->obstacles) EXPECT_FALSE(o->enabled()) << "not before the grow";
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->CoinToBuy(), 40);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(shelf->transform()->localScale().x, 1.0f);
    for (auto& o : a->LockedFeature()->obstacles) EXPECT_TRUE(o->enabled());
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

// The map's tutorials: the open zone's arrow shows at once and goes when it is bought, the next
// zone's shows when it opens; the crate's arrow over the shelf waits for the first pick-up.
TEST_F(ZoneKindsTest, MapTutorialsShowWhenTheirOwnersSaySo) {
    // The HUD comes before the map because zone_a's arrow is expected to be out after the first
    // frame.
    GuiTemplates::RegisterAll();
    ASSERT_NE(GuiTemplates::SpawnPlayGUI(), nullptr);
    // The target is the name of an entry that stands later in the list, so this also covers a
    // reference forwards.
    const std::string crate = R"({"name": "crate", "kind": "ProductCreator", "id": ")" + Id(7) +
                              R"(", "position": [-6, 0, 0], "params": {"product": 1, "delay": 0.5,
                                 "tutorial": {"target": "fruit", "camera": false}}})";
    const std::string shelf = R"({"name": "fruit", "kind": "StoreShelf", "id": ")" + Id(9) +
                              R"(", "position": [0, 0, 10], "params": {"product": 1}})";
    BuildMap(
        ParseMap(MapText({Zone("zone_a", 1, R"({"price": 1, "tutorial": {"time": 0.2}})"), crate, shelf,
                          Zone("zone_b", 2, R"({"price": 40, "conditions": ["zone_a"], "tutorial": {}})")}),
                 "map0.json"));
    Frame();
    UnlockFeatureZone* a = ZoneNamed("zone_a");
    UnlockFeatureZone* b = ZoneNamed("zone_b");
    ASSERT_TRUE(a && b && a->tutorial && b->tutorial);
    EXPECT_NE(a->tutorial->ShowedKey(), b->tutorial->ShowedKey());
    EXPECT_TRUE(a->tutorial->IsShowed());
    TransformFollowerUI* pointer = a->tutorial->CurrentPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(b->tutorial->IsShowed()) << "a hidden zone waits";

    data->EarnMoney(5);
    a->OnPlayerEnter(nullptr);
    RunFor(0.6f);
    a->OnPlayerStay(nullptr);
    ASSERT_TRUE(a->IsBought());
    EXPECT_EQ(a->tutorial->CurrentPointer(), nullptr);
    EXPECT_TRUE(b->tutorial->IsShowed());
    // The bought zone's arrow went back to the pool and came out again over the zone it opened.
    EXPECT_EQ(b->tutorial->CurrentPointer(), pointer);
    EXPECT_EQ(pointer->target.Get(), b->tutorial->tutorialPointerFollowTarget.Get());

    ProductContainer* tray = Entry("crate")->GetComponent<ProductCreator>()->container.Get();
    ProductContainer* shelfTray = Entry("fruit")->GetComponent<StoreShelf>()->container.Get();
    ASSERT_TRUE(tray && shelfTray && tray->firstPopTutorial);
    // Both trays hold the same TutorialFocus: the first pop from the crate shows it and the first
    // push onto the shelf hides it.
    EXPECT_EQ(shelfTray->firstPushTutorial.Get(), tray->firstPopTutorial.Get());
    TutorialFocus* carry = tray->firstPopTutorial.Get();
    EXPECT_EQ(carry->tutorialPointerFollowTarget->parent(), Entry("fruit")->transform())
        << "it points at the shelf";
    // More than two of the crate's 0.5 s delays, so at least one product is ready to take.
    RunFor(1.1f);
    ASSERT_TRUE(tray->CanPopObject());
    EXPECT_FALSE(carry->IsShowed()) << "the crate filling up shows nothing";
    Product* apple = tray->PopLastObject();
    EXPECT_TRUE(carry->IsShowed());
    ASSERT_NE(carry->CurrentPointer(), nullptr);
    shelfTray->Push(apple);
    EXPECT_EQ(carry->CurrentPointer(), nullptr) << "putting it on the shelf hides the arrow";
}

}  // namespace
