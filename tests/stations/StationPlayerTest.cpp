#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/PlayerFixture.h"
#include "characters/ProductCatalogue.h"
#include "platform/core/GameObject.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "stations/CashierDesk.h"
#include "stations/ManufacturingMachine.h"
#include "stations/RecyleBin.h"
#include "stations/StationKinds.h"

using namespace Engine;

namespace {

// The stations of a built map, brought to a real player standing at the origin: each trades
// through its trigger volume as the player's interaction tick calls it.
class StationPlayerTest : public WorldTestSupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Maps::MapKinds::Clear();
        auto catalogue = std::make_shared<ProductCatalogue>();
        catalogue->products = {money, apple, bread};
        RegisterStationKinds(catalogue);
        Maps::BuildMap(Maps::ParseMap(R"({"format": 1, "map": 0,
            "floor": {"min": [-19, -19], "max": [19, 19]}, "player": {"position": [0, 0, 0]},
            "entries": [
              {"name": "oven", "kind": "ManufacturingMachine", "id": "00000000000000000000000000000001",
               "position": [-12, 0, 12], "params": {"inputs": [{"product": 1}], "output": {"product": 2},
               "times": [0.5]}},
              {"name": "till", "kind": "CashierDesk", "id": "00000000000000000000000000000002",
               "position": [12, 0, 12], "params": {"money": 12}},
              {"name": "bin", "kind": "RecyleBin", "position": [12, 0, -12]},
              {"name": "mart", "kind": "Mart", "position": [0, 0, -18]}]})",
                                      "map0.json"));
        // Past the first half second of game time, in which input trays take nothing from the player.
        RunFor(1.0f);
        machine = GameObject::Find("oven")->GetComponent<ManufacturingMachine>();
        desk = GameObject::Find("till")->GetComponent<CashierDesk>();
        bin = GameObject::Find("bin")->GetComponent<RecyleBin>();
    }
    void TearDown() override {
        Maps::MapKinds::Clear();
        PlayerTest::TearDown();
    }
    // Moves `station` so that its part `area` lies `offset` from the player.
    void Bring(Behaviour* station, Transform* area, Vector3 offset) {
        Transform* t = station->transform();
        t->SetPosition(t->position() + (player->transform()->position() + offset - area->position()));
    }
    void Away(Behaviour* station) { station->transform()->SetPosition({15, 0, -15}); }

    ManufacturingMachine* machine = nullptr;
    CashierDesk* desk = nullptr;
    RecyleBin* bin = nullptr;
};

TEST_F(StationPlayerTest, ThePlayerTradesThroughEachStationsTriggerVolume) {
    for (int i = 0; i < 3; ++i) stack->Collect(Spawn(*apple));
    // In front of the input tray's table: the player loads it, one apple per tick.
    ProductContainer* input = machine->inputContainers[0].Get();
    Bring(machine, input->transform(), {0, 0, -1.1f});
    RunFor(0.5f);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(input->ProductCount() + machine->MaterialCount(), 3 - machine->outputContainer->ProductCount());
    RunFor(2.0f);
    EXPECT_EQ(machine->outputContainer->ProductCount(), 3) << "three apples became three loaves";

    // At the output tray the player takes the loaves.
    Bring(machine, machine->outputContainer->transform(), {0, 0, -1.1f});
    RunFor(0.5f);
    EXPECT_EQ(stack->CountOf(bread->ID), 3);
    EXPECT_EQ(machine->outputContainer->ProductCount(), 0);
    Away(machine);

    // Behind the desk the player staffs it; stepping away ends that.
    Bring(desk, desk->packagingBoxPosition.Get(), {0, 0, 1.0f});
    Frames(3);
    EXPECT_TRUE(desk->isPlayerStay);
    Away(desk);
    Frames(3);
    EXPECT_FALSE(desk->isPlayerStay);

    // On the money heap the player collects three pieces per tick, a coin each.
    int coins = data->Coin();
    Bring(desk, desk->MoneyContainer()->transform(), {});
    RunFor(0.5f);
    EXPECT_EQ(desk->MoneyContainer()->ProductCount(), 0);
    EXPECT_EQ(data->Coin(), coins + 12);
    Away(desk);

    // Beside the bin the loaves go, one per tick.
    Bring(bin, bin->transform(), {0.9f, 0, 0});
    RunFor(0.5f);
    EXPECT_TRUE(stack->IsEmpty());
}

}  // namespace
