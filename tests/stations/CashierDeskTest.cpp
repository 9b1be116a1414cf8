/*
 * Runs a cashier desk through whole sales in simulated time: customers queue at places, the first
 * is served while a player or cashier staffs the desk, its goods are packed into a box, and the
 * money appears once the customer catches that box. The fixture connects the template, the places
 * and the money heap before it activates the desk. Tests then queue customers, staff the desk and
 * step frames. RunUntil returns the game time at which its condition came true, so differences
 * between its results measure how long each step took, with tolerances given in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StationsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/DataIdentifier.h"
#include "stations/CashierDesk.h"
#include "stations/StationKinds.h"
#include "ui/GuiTemplates.h"
#include "ui/world/FollowerTemplates.h"
#include "ui/world/TransformFollowerUI.h"

using namespace Engine;

namespace {

class DeskTest : public TestSupport::StationsTest {
protected:
    void SetUp() override {
        StationsTest::SetUp();
        auto* go = GameObject::Create("Desk", nullptr, false);
        desk = go->AddComponent<CashierDesk>();
        desk->packagingBoxTemplate = StationTemplates::RegisterPackagingBox();
        auto* boxAt = GameObject::Create("BoxAt", go->transform());
        boxAt->transform()->SetLocalPosition({0, 1, 0});
        desk->packagingBoxPosition = boxAt->transform();
        for (int i = 0; i < 3; ++i) {
            auto* place = GameObject::Create("Place", go->transform());
            // The places lie at z -1, -2 and -3 from the desk, place zero being the nearest.
            place->transform()->SetLocalPosition({0, 0, -1.0f - static_cast<float>(i)});
            desk->queuePositions.emplace_back(place->transform());
        }
        heap = MoneyHeap();
        desk->moneyContainer = heap;
        go->SetActive(true);
        Frame();
    }
    // Only 0 to 2 are valid; the line beyond the last place has no entry in queuePositions.
    Transform* Place(int i) { return desk->queuePositions[static_cast<size_t>(i)].Get(); }
    // A customer standing at the place it was sent to.
    TestSupport::TestCustomer* Queued(const std::vector<const ProductData*>& goods) {
        // The length before queuing is the index the newcomer will get, capped at the last place.
        // Starting there means that no walking time enters the measurements.
        auto* c = Customer(Place(std::min(desk->QueueLength(), 2))->position(), goods);
        desk->Queue(c);
        return c;
    }

    CashierDesk* desk = nullptr;
    MoneyContainer* heap = nullptr;
};

TEST_F(DeskTest, ASalePacksThenPaysOnePiecePerUnitOfPriceWhenTheBoxLands) {
    auto cheese = Kind(5, 5, "Test/Cheese");
    auto eggs = Kind(8, 8, "Test/Eggs");
    auto* customer = Queued({cheese.get(), cheese.get(), eggs.get()});
    desk->OnPlayerEnter(nullptr);
    float saleStart = RunUntil([&] { return desk->isPacking; }, 0.5f);
    ASSERT_GT(saleStart, 0) << "served within the interaction check's 0.1 s";
    EXPECT_EQ(desk->QueueLength(), 0);
    EXPECT_TRUE(customer->carrier->IsEmpty()) << "every product was taken";
    // No other sale can begin while this one is being packed.
    EXPECT_FALSE(desk->canPay());

    // 3 x 0.2 s packing + 0.5 s lid, then the 0.5 s catch: paid about 1.6 s after the start.
    float paid = RunUntil([&] { return heap->ProductCount() > 0; }, 3.0f);
    ASSERT_GT(paid, 0);
    // A tween started in a frame's routines already moves in that frame: up to a frame early.
    EXPECT_GE(paid - saleStart, 1.6f - 1.5f / 60.0f);
    // The window runs from 1.5 frames early (0.025 s) to 6 frames late (0.1 s) around the 1.6 s
    // total.
    EXPECT_LE(paid - saleStart, 1.6f + 6.0f / 60.0f);
    EXPECT_TRUE(customer->boxLanded);
    EXPECT_EQ(customer->box->packagedProducts.size(), 3u);
    EXPECT_EQ(heap->ProductCount(), 18) << "5 + 5 + 8";
    EXPECT_FALSE(desk->isPacking);

    // The player collects three pieces per interaction tick: six ticks for 18 coins.
    int coins = 0;
    int ticks = 0;
    // Each piece is counted and recycled at once, so none is left over to pile up on the player's
    // stack.
    ProductContainer::PlayerCollect collect = [&](Product* piece) {
        ++coins;
        piece->Recyle();
    };
    auto* playerStack = MakeCollector(10, "PlayerStack");
    // The limit of ten ticks ends the loop if collecting ever stalls; 18 pieces at three a tick
    // need six.
    while (heap->CanPopObject() && ticks < 10) {
        heap->OnPlayerStay(playerStack, collect);
        ++ticks;
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(coins, 18);
}

TEST_F(DeskTest, ServesOnlyWhileStaffedAndTheFirstCustomerStandsAtPlaceZero) {
    auto* customer = Customer({0, 0, -6}, {apple.get()});
    desk->Queue(customer);
    EXPECT_EQ(customer->target.Get(), Place(0));
    RunFor(2.0f);
    ASSERT_TRUE(customer->Reached());
    EXPECT_EQ(desk->QueueLength(), 1) << "nobody staffs the desk";

    // The player steps on while the customer still walks: the sale starts soon after it arrives.
    auto* walker = Customer({0, 0, -9}, {apple.get()});
    desk->Queue(walker);
    desk->OnPlayerEnter(nullptr);
    // Waits for the sale to begin, so that the exit on the next line falls in the middle of it.
    RunUntil([&] { return desk->isPacking; }, 0.5f);
    desk->OnPlayerExit(nullptr);  // leaving during the sale does not stop it
    float paid = RunUntil([&] { return heap->ProductCount() == 5; }, 3.0f);
    ASSERT_GT(paid, 0);
    EXPECT_EQ(walker->target.Get(), Place(0)) << "moved up when the first box was packed";
    RunFor(3.0f);
    EXPECT_EQ(desk->QueueLength(), 1) << "the next customer waits for the player to return";
    ASSERT_TRUE(walker->Reached());

    desk->OnPlayerEnter(nullptr);
    // The walker already stands at place zero, so the time from here is only the desk's 0.1 s
    // check plus 1.5 frames, at most 0.125 s.
    float arrivedCheck = Time::time();
    float served = RunUntil([&] { return desk->isPacking; }, 1.0f);
    ASSERT_GT(served, 0);
    EXPECT_LE(served - arrivedCheck, 0.1f + 1.5f / 60.0f);
}

TEST_F(DeskTest, AStaffedDeskServesWithinATickOfTheFirstCustomersArrival) {
    desk->OnPlayerEnter(nullptr);
    auto* walker = Customer({0, 0, -7}, {bread.get()});
    desk->Queue(walker);
    // Stops at whichever comes first. If packing began during the walk, Reached would still be
    // false and the check below would fail.
    float arrived = RunUntil([&] { return walker->Reached() || desk->isPacking; }, 3.0f);
    ASSERT_GT(arrived, 0);
    EXPECT_TRUE(walker->Reached()) << "not served while it walks";
    float served = arrived;
    // The sale may begin in the very frame of arrival. Then the delay is zero and there is nothing
    // left to wait for.
    if (!desk->isPacking) served = RunUntil([&] { return desk->isPacking; }, 1.0f);
    ASSERT_GT(served, 0);
    EXPECT_LE(served - arrived, 0.1f + 1.5f / 60.0f);
}

TEST_F(DeskTest, WithACashierTheSecondCustomerWaitsForTheFirstToCatchItsBox) {
    desk->TurnOnCashier();
    auto* first = Queued({apple.get()});
    auto* second = Queued({bread.get(), bread.get()});
    EXPECT_EQ(second->target.Get(), Place(1));
    float firstStart = RunUntil([&] { return desk->isPacking; }, 0.5f);
    ASSERT_GT(firstStart, 0);
    // Packed after 0.2 + 0.5 s: the second moves up at once but is served only after the catch.
    RunUntil([&] { return second->target.Get() == Place(0); }, 1.0f);
    // The box is packed but still on its way, so the queue has moved up while the first sale is
    // not yet paid.
    EXPECT_FALSE(first->boxLanded);
    EXPECT_EQ(desk->QueueLength(), 1);
    RunUntil([&] { return first->boxLanded; }, 1.0f);
    EXPECT_EQ(heap->ProductCount(), 5);
    float secondStart = RunUntil([&] { return desk->isPacking; }, 1.0f);
    ASSERT_GT(secondStart, 0);
    // One product takes 0.2 + 0.5 = 0.7 s to pack, and the catch 0.5 s more, so the sales start at
    // least 1.2 s apart.
    EXPECT_GE(secondStart - firstStart, 0.7f + 0.5f);
    RunUntil([&] { return second->boxLanded; }, 2.0f);
    // The apple paid 5 and each of the two breads pays 2: 9 pieces in all.
    EXPECT_EQ(heap->ProductCount(), 5 + 2 + 2);
}

TEST_F(DeskTest, CustomersBeyondThePlacesLineUpBehindTheLastAndMoveUpInTurn) {
    std::vector<TestSupport::TestCustomer*> c;
    for (int i = 0; i < 5; ++i) {
        c.push_back(Customer({0, 0, -4}, {apple.get()}));
        desk->Queue(c.back());
    }
    // The places run 1 apart from the desk; the line goes on the same way, a spot for each.
    auto spotOf = [&](size_t i) {
        return desk->transform()->InverseTransformPoint(c[i]->target->position());
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[static_cast<size_t>(i)]->target.Get(), Place(i)) << i;
    // Customers 3 and 4 continue the spacing of the places, at z -4 and -5.
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_NEAR(spotOf(i).z, -1.0f - static_cast<float>(i), 1e-4f) << i;
        EXPECT_NEAR(spotOf(i).x, 0.0f, 1e-4f) << i;
    }
    // Kept to compare by identity later: after one sale the last customer must be sent to this
    // same transform, not to a new one at the same position.
    Engine::Transform* firstSpot = c[3]->target.Get();
    desk->TurnOnCashier();
    RunUntil([&] { return c[0]->boxLanded; }, 3.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[static_cast<size_t>(i + 1)]->target.Get(), Place(i)) << i;
    EXPECT_EQ(c[4]->target.Get(), firstSpot) << "the last moved up a spot, onto the one made before";
}

TEST_F(DeskTest, ACustomerWhoseObjectIsGoneGivesUpItsPlace) {
    auto* first = Queued({apple.get()});
    auto* gone = Queued({apple.get()});
    auto* third = Queued({apple.get()});
    Object::Destroy(gone->gameObject());
    // Nobody tells the desk about the loss; within these frames it has to notice the destroyed
    // customer by itself and move the third from place 2 to place 1.
    Frames(2);
    EXPECT_EQ(desk->QueueLength(), 2);
    EXPECT_EQ(first->target.Get(), Place(0));
    EXPECT_EQ(third->target.Get(), Place(1));
}

TEST_F(DeskTest, ASaleOfNothingPaysNothingAndFreesTheDesk) {
    auto* empty = Queued({});
    desk->OnPlayerEnter(nullptr);
    // The result is not checked here; if the box never lands, the expectation on boxLanded below
    // fails instead. Even an empty sale hands over a box.
    RunUntil([&] { return empty->boxLanded; }, 2.0f);
    Frame();
    EXPECT_TRUE(empty->boxLanded);
    EXPECT_EQ(heap->ProductCount(), 0);
    EXPECT_FALSE(desk->isPacking);
}

TEST_F(DeskTest, ItsTutorialShowsForTheFirstQueuingCustomerAndHidesAtTheFirstSale) {
    GuiTemplates::RegisterAll();
    ASSERT_NE(GuiTemplates::SpawnPlayGUI(), nullptr);
    // Created inactive so that its id, pointer template and target are all set before the tutorial
    // first becomes active.
    GameObject* guide = GameObject::Create("Tutorial", desk->transform(), false);
    guide->AddComponent<DataIdentifier>()->UniqueID = "d35c0000000000000000000000000001";
    auto* focus = guide->AddComponent<TutorialFocus>();
    focus->focusCamera = false;
    focus->tutorialPointerTemplate = FollowerTemplates::TutorialPointer();
    focus->tutorialPointerFollowTarget = desk->transform();
    guide->SetActive(true);
    desk->tutorial = focus;
    Frames(3);
    EXPECT_FALSE(focus->IsShowed()) << "nobody queues yet";

    Queued({apple.get()});
    Frame();
    EXPECT_TRUE(focus->IsShowed());
    TransformFollowerUI* pointer = focus->CurrentPointer();
    ASSERT_NE(pointer, nullptr);
    // Several of the desk's 0.1 s checks pass in this time, so the arrow has to outlast them while
    // nobody staffs the desk.
    RunFor(0.5f);
    EXPECT_TRUE(pointer->gameObject()->activeSelf()) << "unstaffed: the customer waits, the arrow stays";
    desk->OnPlayerEnter(nullptr);
    ASSERT_GT(RunUntil([&] { return desk->isPacking; }, 0.5f), 0);
    // The pointer's object is switched off, not destroyed, so the old pointer can still be asked,
    // while the tutorial itself no longer holds one.
    EXPECT_FALSE(pointer->gameObject()->activeSelf());
    EXPECT_EQ(focus->CurrentPointer(), nullptr);

    // Later customers never bring it back.
    RunFor(2.0f);
    Queued({apple.get()});
    Frames(3);
    EXPECT_EQ(focus->CurrentPointer(), nullptr);
}

}  // namespace
