/*
 * Follows one cashier from its start delay to its desk, with the work place wired by hand instead
 * of read from a map. The work place supplies the slot to walk to and the desk to staff. The bot
 * targets itself at first, then the slot, and the desk's flag goes up once it arrives.
 */
#include <gtest/gtest.h>

#include "CustomerFixture.h"
#include "bots/CashierBot.h"

using namespace Engine;

namespace {

using CashierBotTest = BotsTestSupport::CustomerTest;

TEST_F(CashierBotTest, StaffsTheDeskOnceItHasReachedItsPlace) {
    // Inactive until the slot and the desk are set, as is the cashier until it has its work place.
    auto* placeObject = GameObject::Create("CashierPlace", nullptr, false);
    auto* place = placeObject->AddComponent<CashierWorkPlace>();
    place->workerSlot = GameObject::Create("Slot")->transform();
    place->workerSlot->SetPosition({1, 0, -3});
    place->cashierDesk = desk;
    placeObject->SetActive(true);

    auto* go = GameObject::Create("Cashier", nullptr, false);
    go->transform()->SetPosition({8, 0, -3});
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetStoppingDistance(0.2f);
    go->AddComponent<BotMover>();
    auto* cashier = go->AddComponent<CashierBot>();
    cashier->workPlace = place;
    go->SetActive(true);

    // The two runs bracket the delay: it ends between 0.45 and 0.55 s.
    RunFor(0.45f);
    EXPECT_EQ(cashier->Target(), cashier->transform()) << "still waiting for its start";
    RunFor(0.1f);
    EXPECT_EQ(cashier->Target(), place->WorkerSlot());
    EXPECT_FALSE(desk->hasCashier) << "not before it stands at its place";

    // The way from x = 8 to x = 1 is 7 units.
    float staffed = RunUntil([&] { return desk->hasCashier; }, 5.0f);
    ASSERT_GT(staffed, 0);
    EXPECT_LT(Vector3::Distance(cashier->transform()->position(), {1, 0, -3}), 0.5f);
    // Once set the flag stays, wherever the bot goes.
    cashier->SetDestination(nullptr);
    go->SetActive(false);
    Frame();
    EXPECT_TRUE(desk->hasCashier);
}

}  // namespace
