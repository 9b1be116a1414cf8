/*
 * Takes customers through their whole visit: picking a carrier and a body, buying line by line,
 * queuing, being served and leaving for the pool. Each order line gives a product, the units
 * already held and the units wanted, so a test can start a customer fresh or part of the way
 * through. The fixture's shelves, desk and mart are shared by all customers of a test, and the
 * tests step time until a state is reached and then check what the customer and the stations hold.
 */
#include <gtest/gtest.h>

#include <set>

#include "CustomerFixture.h"

using namespace Engine;
using BotsTestSupport::TestBubble;

namespace {

class CustomerBotTest : public BotsTestSupport::CustomerTest {
protected:
    template <typename S>
    static bool In(CustomerBot* c) {
        return c->GetStateMachine()->IsIn<S>();
    }
};

TEST_F(CustomerBotTest, CarrierFollowsTheUnitsWantedAndEachCustomerWearsOneKeptBody) {
    // The totals wanted are 3, 4, 1 and 8, and the big carrier is expected for 4 and 8, so the
    // switch lies between 3 and 4 units.
    struct Case {
        int first, second;
        bool big;
    };
    std::set<GameObject*> seen;
    bool reusedOne = false;
    // Three rounds of four cases make twelve customers, each recycled before the next one is made,
    // so that kept bodies come round again.
    for (int round = 0; round < 3; ++round)
        for (Case c : {Case{2, 1, false}, Case{2, 2, true}, Case{1, 0, false}, Case{4, 4, true}}) {
            SCOPED_TRACE(round * 100 + c.first * 10 + c.second);
            CustomerBot* customer =
                MakeCustomer({0, 0, -10}, {{apple.get(), 0, c.first}, {bread.get(), 0, c.second}});
            EXPECT_EQ(customer->Collector(),
                      c.big ? customer->bigCollector.Get() : customer->smallCollector.Get());
            EXPECT_TRUE(customer->Collector()->gameObject()->activeSelf());
            StackCollector* other = c.big ? customer->smallCollector.Get() : customer->bigCollector.Get();
            EXPECT_FALSE(other->gameObject()->activeSelf());
            GameObject* body = customer->CurrentModel();
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(customer->AnimationController(), body->GetComponent<CharacterAnimationController>());
            // Exactly one body shows; the others wait hidden for a later customer.
            int shown = 0;
            for (Transform* t : body->transform()->parent()->Children())
                shown += t->gameObject()->activeSelf();
            EXPECT_EQ(shown, 1);
            // The insert reports false when the body was worn before.
            if (!seen.insert(body).second) {
                reusedOne = true;
                // A kept body starts over as a new one: idle, whatever the last customer did with it.
                EXPECT_EQ(customer->AnimationController()->CurrentState(), CharacterAnimState::Idle);
            }
            // Leaves the body running on purpose; otherwise the idle check on a reused body would
            // pass even if nothing reset it.
            customer->AnimationController()->ChangeAnimation(CharacterAnimState::Run);
            customer->Recyle();
            Frame();
        }
    // The idle check runs only for a body seen before, so without this the loop could pass without
    // ever making it.
    EXPECT_TRUE(reusedOne);
    // One body per template at most, however many customers wore them.
    EXPECT_LE(seen.size(), bodies.size());
}

TEST_F(CustomerBotTest, RestoredCustomersResumeWhereTheirLinesStand) {
    // All lines filled: straight to the desk, carrying its products again.
    CustomerBot* done = MakeCustomer({0, 0, -10}, {{apple.get(), 2, 2}, {bread.get(), 1, 1}});
    // No line has units left to buy, so the customer skips the shelves and is in the queue as soon
    // as it is made.
    EXPECT_TRUE(In<QueingState>(done));
    // The units held are put back in the carrier: 2 apples and 1 bread.
    EXPECT_EQ(done->Collector()->Count(), 3);
    EXPECT_EQ(desk->QueueLength(), 1);
    EXPECT_EQ(done->Target(), desk->queuePositions[0].Get());
    EXPECT_EQ(done->OrderDisplay(), nullptr) << "the bubble went back";

    // (3 of 3, 1 of 4): at the second line's shelf, carrying 4 (so the big carrier).
    CustomerBot* half = MakeCustomer({0, 0, -10}, {{apple.get(), 3, 3}, {cheese.get(), 1, 4}});
    EXPECT_TRUE(In<BuyingState>(half));
    // The apple line is full at 3 of 3, so the target is the shelf of the first line still short.
    EXPECT_EQ(half->TargetStore(), cheeseShelf);
    EXPECT_EQ(half->Collector(), half->bigCollector.Get());
    EXPECT_EQ(half->Collector()->Count(), 4);
    EXPECT_EQ(half->Target(), cheeseShelf->queuePositions[0].Get());
    ASSERT_NE(Bubble(half), nullptr);
    // The bubble text is the product, the units held and the units wanted.
    EXPECT_EQ(Bubble(half)->shown.back(), "3:1/4");
}

TEST_F(CustomerBotTest, BuysLineByLineQueuesIsServedAndGoesHome) {
    // Puts the player at the desk, so that the customer can be served there.
    desk->OnPlayerEnter(nullptr);
    // Exits only: with no thresholds it lets no customer of its own in.
    CustomerManager* manager = Manager({});
    manager->gameObject()->SetActive(true);
    CustomerBot* c = MakeCustomer({0, 0, -10}, {{apple.get(), 0, 2}, {bread.get(), 0, 1}});
    int wentHome = 0;
    c->OnGoHome.Add([&wentHome](CustomerBot*) { ++wentHome; });
    TestBubble* bubble = Bubble(c);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(c->TargetStore(), appleShelf);

    float queued = RunUntil([&] { return In<QueingState>(c); }, 10.0f);
    ASSERT_GT(queued, 0);
    // A filled line is not shown as such: the second apple switches the bubble straight to bread,
    // and the last bread ends the list.
    EXPECT_EQ(bubble->shown, (std::vector<std::string>{"1:0/2", "1:1/2", "2:0/1"}));
    // 4 left after two apples and 5 left after one bread: both shelves started with 6.
    EXPECT_EQ(appleShelf->Container()->ProductCount(), 4);
    EXPECT_EQ(breadShelf->Container()->ProductCount(), 5);
    EXPECT_EQ(c->Collector()->Count(), 3);
    EXPECT_FALSE(appleShelf->CustomerSlots()[0].CurrentCustomer) << "the place was freed";
    ASSERT_NE(c->CurrentEmoji(), nullptr);
    EXPECT_EQ(c->CurrentEmoji()->GetComponent<TestBubble>()->emoji, static_cast<int>(EmojiType::NeedCash));

    ASSERT_GT(RunUntil([&] { return In<GoHomeState>(c); }, 10.0f), 0);
    // The event must fire once, not on every frame spent going home.
    EXPECT_EQ(wentHome, 1);
    ASSERT_NE(c->CurrentBox(), nullptr);
    // As a child of the customer the box travels along, held at a fixed local offset.
    EXPECT_EQ(c->CurrentBox()->transform()->parent(), c->transform());
    EXPECT_LT(Vector3::Distance(c->CurrentBox()->transform()->localPosition(), {0, 1, 0.5f}), 0.01f);
    EXPECT_EQ(c->CurrentEmoji()->GetComponent<TestBubble>()->emoji, static_cast<int>(EmojiType::Happy));
    RunFor(0.2f);
    // Apples pay 5 each and the bread 2, so the heap holds 12.
    EXPECT_EQ(heap->ProductCount(), 2 * 5 + 2) << "two apples and a bread";

    // Walks to the nearer exit and goes back to the pool there.
    Transform* exit = c->Target();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(std::abs(exit->position().x), 15.0f);
    EXPECT_EQ(exit, manager->GetNearestCustomerHomePosition(c->transform()));
    // Updated only while the customer is active, so it ends as the place where it stood just
    // before it went back to the pool.
    Vector3 last;
    ASSERT_GT(RunUntil(
                  [&] {
                      if (!c->gameObject()->activeSelf()) return true;
                      last = c->transform()->position();
                      return false;
                  },
                  15.0f),
              0);
    EXPECT_LT(Vector3::Distance(last, exit->position()), 1.0f);
    // The box is given up and the agent is off, so neither stays with the pooled customer.
    EXPECT_EQ(c->CurrentBox(), nullptr);
    EXPECT_FALSE(c->GetComponent<NavMeshAgent>()->enabled());
}

TEST_F(CustomerBotTest, WaitsAtAnEmptyShelfAndGoesOnWhenRestocked) {
    auto* sparse = Shelf(*cheese, {6, 0, 0}, 2);
    // Put ahead of the fixture's own cheese shelf; the check on the target store below shows that
    // this one is chosen.
    mart->stores.insert(mart->stores.begin(), Ref<StoreShelf>(sparse));
    CustomerBot* c = MakeCustomer({6, 0, -6}, {{cheese.get(), 0, 4}});
    RunFor(4.0f);
    EXPECT_TRUE(In<BuyingState>(c));
    // The shelf held 2 of the 4 wanted. The customer takes those and keeps waiting here, without
    // moving on to the other cheese shelf.
    EXPECT_EQ(c->Orders()[0]->CurrentQuantity, 2);
    EXPECT_EQ(c->TargetStore(), sparse);
    // Two more units fill the line: 2 + 2 = 4.
    sparse->Container()->GenerateObject();
    sparse->Container()->GenerateObject();
    ASSERT_GT(RunUntil([&] { return In<QueingState>(c); }, 3.0f), 0);
    EXPECT_EQ(c->Collector()->Count(), 4);
}

TEST_F(CustomerBotTest, ALineWithoutAShelfKeepsTheCustomerWhereItIs) {
    // A product that none of the mart's shelves sells yet.
    auto milk = Kind(9, 3, "Test/Milk");
    CustomerBot* c = MakeCustomer({2, 0, -8}, {{milk.get(), 0, 1}});
    RunFor(1.0f);
    EXPECT_EQ(c->TargetStore(), nullptr);
    EXPECT_LT(Vector3::Distance(c->transform()->position(), {2, 0, -8}), 0.1f);
    auto* milkShelf = Shelf(*milk, {-6, 0, 0}, 1);
    // Nothing tells the customer about the new shelf. It finds it by itself, so the search must go
    // on while it stands without a target.
    mart->stores.emplace_back(milkShelf);
    ASSERT_GT(RunUntil([&] { return In<QueingState>(c); }, 5.0f), 0);
}

}  // namespace
