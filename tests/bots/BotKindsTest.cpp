/*
 * Feeds small JSON maps through the parser and checks what the registered station and bot kinds
 * make of them. Set-up fills the kind registry from a catalogue of money, apple and bread, and it
 * must run before a map is parsed. MapText wraps a test's entries in a floor, a player and a mart;
 * the parsed map then goes to BuildMap, whose objects are looked up by name, or to ValidateMap
 * where only the error matters. The customer body test uses no map and instantiates the registered
 * templates directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bots/BotKinds.h"
#include "bots/CashierBot.h"
#include "bots/CustomerManager.h"
#include "characters/ProductCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/MeshRenderer.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "stations/CashierDesk.h"
#include "stations/StationKinds.h"
#include "stations/WorkPlace.h"
#include "support/ProductsFixture.h"

using namespace Engine;
using namespace Maps;

namespace {

// Pads the number with zeros on the left to 32 characters, so Id(4) is 31 zeros and a 4. An int
// never prints longer than 11 characters, so the subtraction cannot wrap.
std::string Id(int n) {
    std::string s = std::to_string(n);
    return std::string(32 - s.size(), '0') + s;
}

class BotKindsTest : public TestSupport::ProductsTest {
protected:
    // The base set-up comes first because the catalogue is filled from the fixture's products. The
    // registry is cleared before registering, so kinds left by an earlier test cannot mix with
    // these.
    void SetUp() override {
        ProductsTest::SetUp();
        MapKinds::Clear();
        auto catalogue = std::make_shared<ProductCatalogue>();
        catalogue->products = {money, apple, bread};
        RegisterStationKinds(catalogue);
        RegisterBotKinds();
    }
    // Reverse order of the set-up: the kinds were registered with a catalogue of the fixture's
    // products, so they go before the fixture does.
    void TearDown() override {
        MapKinds::Clear();
        ProductsTest::TearDown();
    }
    // The comma before the mart is added here, so the entries need at least one object and no
    // trailing comma; an empty string would give a list that starts with a comma, which is not
    // JSON.
    static std::string MapText(const std::string& entries) {
        return R"({"format": 1, "map": 0, "floor": {"min": [-20, -20], "max": [20, 20]},
                   "player": {"position": [0, 0, 0]}, "entries": [)" +
               entries + R"(, {"name": "mart", "kind": "Mart", "position": [0, 0, 19]}]})";
    }
};

TEST_F(BotKindsTest, TheManagerGathersShelvesSpawnAndExitPoints) {
    BuildMap(ParseMap(
        MapText(R"({"name": "fruit", "kind": "StoreShelf", "id": ")" + Id(4) +
                R"(", "position": [6, 0, 0], "params": {"product": 1}},
        {"name": "bakery", "kind": "StoreShelf", "id": ")" +
                Id(5) +
                R"(", "position": [-6, 0, 0], "params": {"product": 2}},
        {"name": "door", "kind": "CustomerSpawn", "position": [0, 0, -12]},
        {"name": "out1", "kind": "CustomerExit", "position": [-8, 0, -12]},
        {"name": "out2", "kind": "CustomerExit", "position": [8, 0, -12]},
        {"name": "till", "kind": "CashierDesk", "id": ")" +
                Id(6) + R"(", "position": [0, 0, 8]},
        {"name": "customers", "kind": "CustomerManager", "id": ")" +
                Id(9) + R"(", "position": [0, 0, -14], "params": {"timeDelay": 2, "thresholds": [0, 50]}})"),
        "map0.json"));
    // Objects carry the name of their map entry, which is how the tests find them again.
    GameObject* go = GameObject::Find("customers");
    ASSERT_NE(go, nullptr);
    auto* m = go->GetComponent<CustomerManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->storeShelfs.size(), 2u);
    EXPECT_EQ(m->customerSpawnPositions.size(), 1u);
    EXPECT_EQ(m->customerHomePositions.size(), 2u);
    EXPECT_FLOAT_EQ(m->timeDelay, 2.0f);
    EXPECT_EQ(m->maxCustomerByUsedCoin, (std::vector<int>{0, 50}));
    // The key is a fixed prefix plus the entry's id, so a changed id in a map would no longer
    // match state saved under the old one.
    EXPECT_EQ(m->SaveKey(), "CUSTOMER_STATE" + Id(9));
}

TEST_F(BotKindsTest, BadManagerParamsStopTheLoad) {
    // Left open after the id: each params string below supplies the brace that closes the entry.
    const std::string entry = R"({"name": "customers", "kind": "CustomerManager", "id": ")" + Id(9) + "\", ";
    // One bad value per case: a delay of zero, a negative threshold, and a key the manager does
    // not know.
    for (const std::string& params :
         {std::string(R"("params": {"timeDelay": 0}})"), std::string(R"("params": {"thresholds": [-1]}})"),
          std::string(R"("params": {"limit": 3}})")}) {
        SCOPED_TRACE(params);
        EXPECT_THROW(ValidateMap(ParseMap(MapText(entry + params), "map0.json")), MapError);
    }
}

TEST_F(BotKindsTest, AHiredCashierWalksToItsDeskAndServesThere) {
    // The floor is built before the map, so the mesh is already there when the cashier appears and
    // has to walk.
    auto* surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    NavMeshBuildInput floor;
    floor.AddFloorRect({0, 0, 0}, {40, 40});
    ASSERT_TRUE(surface->BuildFromInput(floor));
    BuildMap(ParseMap(MapText(R"({"name": "till", "kind": "CashierDesk", "id": ")" + Id(3) +
                              R"(", "position": [2, 0, 4], "yaw": 180},
        {"name": "other", "kind": "CashierDesk", "id": ")" +
                              Id(6) + R"(", "position": [-6, 0, 4], "yaw": 180},
        {"name": "hire", "kind": "Cashier", "position": [-8, 0, -6], "params": {"desk": "till"}})"),
                      "map0.json"));
    // The hire starts at (-8, -6). The other desk is about 10.2 away and the till about 14.1, so
    // ending at the till shows that the desk is picked by its name and not by distance.
    auto* till = GameObject::Find("till")->GetComponent<CashierDesk>();
    auto* other = GameObject::Find("other")->GetComponent<CashierDesk>();
    auto* place = GameObject::Find("hire")->GetComponent<CashierWorkPlace>();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->CashierDesk(), till);
    ASSERT_NE(place->WorkerSlot(), nullptr);
    // The slot hangs under the desk's transform, so it follows the desk's position and its yaw of
    // 180.
    EXPECT_EQ(place->WorkerSlot()->parent(), till->transform());

    RunFor(0.3f);
    EXPECT_FALSE(till->hasCashier) << "not before it stands at its place";
    RunFor(8.0f);
    EXPECT_TRUE(till->hasCashier);
    EXPECT_FALSE(other->hasCashier);
    auto* bot = GameObject::Find("hire")->GetComponentInChildren<CashierBot>();
    ASSERT_NE(bot, nullptr);
    // Compared with the slot's world position, since the slot is a child of the desk.
    EXPECT_LT(Vector3::Distance(bot->transform()->position(), place->WorkerSlot()->position()), 0.6f);
}

TEST_F(BotKindsTest, ACashierMustNameADesk) {
    const std::string shelf = R"({"name": "fruit", "kind": "StoreShelf", "id": ")" + Id(4) +
                              R"(", "position": [6, 0, 0], "params": {"product": 1}}, )";
    // The cases are a name that belongs to a shelf, a name no entry has, no desk at all, and the
    // shelf again with an extra key.
    for (const std::string& params :
         {std::string(R"({"desk": "fruit"})"), std::string(R"({"desk": "nowhere"})"), std::string(R"({})"),
          std::string(R"({"desk": "fruit", "speed": 2})")}) {
        SCOPED_TRACE(params);
        EXPECT_THROW(
            BuildMap(ParseMap(
                MapText(shelf + R"({"name": "hire", "kind": "Cashier", "position": [0, 0, 0], "params": )" +
                        params + "}"),
                "map0.json")),
            MapError);
    }
}

TEST_F(BotKindsTest, CustomerBodiesDifferInColourAndBuild) {
    const Template* customer = BotTemplates::RegisterCustomer();
    ASSERT_NE(customer, nullptr);
    GameObject* go = Instantiate(*customer);
    auto* c = go->GetComponent<CustomerBot>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->models.size(), static_cast<size_t>(BotTemplates::kBodyCount));
    std::set<std::pair<uint32_t, int>> looks;
    for (const Template* body : c->models) {
        GameObject* b = Instantiate(*body);
        auto* shirt = b->transform()->Find("Upper/Torso")->GetComponent<MeshRenderer>();
        ASSERT_NE(shirt, nullptr);
        Color col = shirt->color;
        // Packs the shirt colour into 24 bits, 8 for each channel, and pairs it with the head
        // height in hundredths, so 1.5 becomes 150. Two bodies may share a colour or a height, but
        // not both.
        looks.insert({static_cast<uint32_t>(col.r * 255) << 16 | static_cast<uint32_t>(col.g * 255) << 8 |
                          static_cast<uint32_t>(col.b * 255),
                      static_cast<int>(b->transform()->Find("Upper/Head")->localPosition().y * 100)});
        EXPECT_NE(b->GetComponent<CharacterAnimationController>(), nullptr);
    }
    // A set drops repeats, so a full count means that no two bodies look the same.
    EXPECT_EQ(looks.size(), static_cast<size_t>(BotTemplates::kBodyCount));
}

}  // namespace
