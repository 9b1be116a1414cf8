/*
 * Checks how many customers the manager allows, what they are told to buy, how shelves are shared
 * out among them and how they survive a save. Most tests start a manager through one helper and
 * then step frames. Tests that need full control pass an empty threshold list: the limit is then
 * 0, no customer is spawned by itself, and the counts come only from what the test draws or
 * restores. Save tests write text straight into the preferences under the manager's ID, start a
 * new manager on it and compare what it rebuilt.
 */
#include <gtest/gtest.h>

#include <set>

#include "CustomerFixture.h"
#include "platform/core/Random.h"
#include "platform/json/JsonUtility.h"
#include "platform/store/PlayerPrefs.h"

using namespace Engine;

namespace {

class CustomerManagerTest : public BotsTestSupport::CustomerTest {
protected:
    // Switches the manager on and runs its first frame. Saved customers are not there yet on
    // return, because the load comes half a second later.
    CustomerManager* Started(std::vector<int> thresholds = {0}) {
        CustomerManager* m = Manager(std::move(thresholds));
        m->gameObject()->SetActive(true);
        Frame();
        return m;
    }
    // Keeps the extra kinds alive for the whole test, since the shelf helper takes a kind only by
    // reference.
    std::vector<std::shared_ptr<ProductData>> kinds;
    std::string Saved() const { return PlayerPrefs::GetString(std::string("CUSTOMER_STATE") + kManagerId); }
};

TEST(CustomerLimitTest, CountsEveryThresholdAtOrBelowTheCoinsUsed) {
    struct Case {
        std::vector<int> thresholds;
        int coinsUsed;
        int limit;
    };
    // The limit is one more than the number of thresholds reached, or 0 when none is. With 0, 100,
    // 400 and 150 coins two are reached, giving 3; with 400 coins all three are, giving 4. The
    // order of the list does not matter, and an empty list stays at 0 whatever is spent.
    for (const Case& c :
         {Case{{0, 100, 400}, 150, 3}, Case{{400, 0, 100}, 150, 3}, Case{{0, 100, 400}, 400, 4},
          Case{{0}, 0, 2}, Case{{200}, 150, 0}, Case{{}, 1000, 0}}) {
        EXPECT_EQ(CustomerManager::MaxCustomerFor(c.thresholds, c.coinsUsed), c.limit) << c.coinsUsed;
    }
}

TEST_F(CustomerManagerTest, SpendingCoinsRaisesTheLimitAtOnce) {
    CustomerManager* m = Started({0, 100, 400});
    EXPECT_EQ(m->MaxCustomer(), 2);
    // Earning comes first so that there is enough to spend. Spending 150 reaches the thresholds 0
    // and 100, so the limit goes from 2 to 3. No frame runs in between, so the limit must change
    // within the call.
    data->EarnMoney(500);
    ASSERT_TRUE(data->UseCoinInMap(150));
    EXPECT_EQ(m->MaxCustomer(), 3);
}

TEST_F(CustomerManagerTest, ShoppingListsNameEachKindOnceAndNeverMoreThanFourLines) {
    CustomerManager* m = Started();
    RandomGenerator rng(5);
    m->random = &rng;
    // Starts with the mart's three shelves; the loop below adds three more, with the IDs 20 to 22.
    std::vector<StoreShelf*> six = {appleShelf, breadShelf, cheeseShelf};
    for (int id = 20; id < 23; ++id) {
        auto kind = Kind(id, 1, "Test/Kind" + std::to_string(id));
        kinds.push_back(kind);
        six.push_back(Shelf(*kind, {static_cast<float>(id - 30), 0, -10}, 0));
    }
    struct Case {
        size_t shelves;
        size_t maxLines;
    };
    // With two shelves the list is bounded by the shelves, with six by the cap of four lines.
    for (Case c : {Case{2, 2}, Case{6, 4}}) {
        std::set<size_t> lineCounts;
        std::set<int> units;
        for (int draw = 0; draw < 200; ++draw) {
            // A fresh copy for each draw, because the call removes the shelves it uses from the
            // list it is given. A list of four lines drawn from six shelves leaves two.
            std::vector<StoreShelf*> available(six.begin(),
                                               six.begin() + static_cast<std::ptrdiff_t>(c.shelves));
            ProductRequirementList list = m->GetNewOrders(available);
            lineCounts.insert(list.size());
            EXPECT_EQ(available.size(), c.shelves - list.size()) << "the shelves given out are consumed";
            std::set<int> ids;
            for (const auto& line : list) {
                ASSERT_NE(line->Product, nullptr);
                ids.insert(line->Product->ID);
                units.insert(line->TotalQuantity);
                EXPECT_EQ(line->CurrentQuantity, 0);
            }
            EXPECT_EQ(ids.size(), list.size()) << "a kind twice";
        }
        // The set is sorted, so its first and last entries are the shortest and longest list seen.
        // Over 200 draws both ends must turn up, which also catches a draw that gets stuck on one
        // length.
        EXPECT_EQ(*lineCounts.begin(), 1u);
        EXPECT_EQ(*lineCounts.rbegin(), c.maxLines);
        EXPECT_EQ(units, (std::set<int>{1, 2, 3, 4}));
    }
}

TEST_F(CustomerManagerTest, AShelfIsPromisedToNoMoreCustomersThanItHasPlaces) {
    // No thresholds means no spawned customers, who would otherwise take some of the places
    // counted below.
    CustomerManager* m = Started({});
    RunFor(0.6f);  // the load builds the shelf counts
    ASSERT_TRUE(m->Loaded());
    std::vector<StoreShelf*> onlyApples = {appleShelf};
    // One shelf on offer makes each list a single line of apples, so three draws promise the shelf
    // to three customers.
    for (int i = 0; i < 3; ++i) {
        std::vector<StoreShelf*> available = onlyApples;
        m->GetNewOrders(available);
    }
    // Counts customers, not units: each draw adds one, however many apples it asks for.
    EXPECT_EQ(m->NumCustomerNeedStore(apple->ID), 3);
    auto offered = [&] {
        std::vector<StoreShelf*> shelves = m->AvailableStores();
        return std::find(shelves.begin(), shelves.end(), appleShelf) != shelves.end();
    };
    EXPECT_FALSE(offered()) << "three places, three customers";
    EXPECT_TRUE(std::find(m->AvailableStores().begin(), m->AvailableStores().end(), breadShelf) !=
                m->AvailableStores().end());

    // A locked kind and an inactive shelf are never offered.
    bread->SetIsUnlocked(false);
    cheeseShelf->gameObject()->SetActive(false);
    // Each shelf is left out for its own reason: apples have no place left, bread is locked and
    // the cheese shelf is inactive.
    EXPECT_TRUE(m->AvailableStores().empty());
}

TEST_F(CustomerManagerTest, SpawnsUpToTheLimitAndFreesPlacesWhenABoxIsCaught) {
    // Without a cashier nobody in the queue would be served, and the wait for a caught box would
    // time out.
    desk->TurnOnCashier();
    CustomerManager* m = Started({0});  // two customers at once
    RunFor(4.0f);
    EXPECT_EQ(m->NumOfCustomer(), 2);
    ASSERT_EQ(m->SpawnedCustomers().size(), 2u);
    int wanted = 0;
    for (const auto& c : m->SpawnedCustomers()) {
        EXPECT_LE(c->Orders().size(), 3u);
        wanted += static_cast<int>(c->Orders().size());
    }
    EXPECT_EQ(m->NumCustomerNeedStore(apple->ID) + m->NumCustomerNeedStore(bread->ID) +
                  m->NumCustomerNeedStore(cheese->ID),
              wanted);
    // Each has caught its box in time; the counts fall back as they go.
    CustomerBot* first = m->SpawnedCustomers()[0].Get();
    // RunUntil returns a value above zero when the condition came true and a negative one when
    // time ran out.
    ASSERT_GT(RunUntil([&] { return first->GetStateMachine()->IsIn<GoHomeState>(); }, 30.0f), 0);
    EXPECT_TRUE(std::none_of(m->SpawnedCustomers().begin(), m->SpawnedCustomers().end(),
                             [first](const Ref<CustomerBot>& c) { return c.Get() == first; }));
}

TEST_F(CustomerManagerTest, SavesPresentCustomersAndRestoresThemHalfASecondAfterTheFirstFrame) {
    CustomerManager* m = Started({});
    RunFor(0.6f);
    ASSERT_TRUE(m->Loaded());
    // Two present customers, one carrying 2 of 3; and one already walking home.
    std::vector<std::string> records = {
        R"J({"Vector3Position":"(2.50, 0.00, -3.25)","Vector3LocalEuleurAngle":"(0.00, 90.00, 0.00)",)J"
        R"J("RequirementJson":"{\"Requirements\":[{\"ProductID\":1,\"CurrentQuantity\":2,\"TotalQuantity\":3}]}"})J",
        R"J({"Vector3Position":"(-4.00, 0.00, 1.00)","Vector3LocalEuleurAngle":"(0.00, 0.00, 0.00)",)J"
        R"J("RequirementJson":"{\"Requirements\":[{\"ProductID\":2,\"CurrentQuantity\":0,\"TotalQuantity\":1},)J"
        R"J({\"ProductID\":3,\"CurrentQuantity\":0,\"TotalQuantity\":2}]}"})J"};
    PlayerPrefs::SetString(std::string("CUSTOMER_STATE") + kManagerId,
                           "{\"Datas\":[" + records[0] + "," + records[1] + "]}");
    Object::Destroy(m->gameObject());
    Frame();

    // Game time stands still: the restore runs on real time.
    Time::SetTimeScale(0);
    // Counted from the start of the manager's first frame.
    double firstFrame = realTime;
    m = Started({});
    while (m->NumOfCustomer() == 0 && realTime - firstFrame < 1.0) Frame();
    EXPECT_GE(realTime - firstFrame, 0.5 - 1e-6);
    // Allows one and a half frames at 60 per second, so the latest accepted moment is 0.525 s.
    EXPECT_LE(realTime - firstFrame, 0.5 + 1.5 / 60);
    ASSERT_EQ(m->NumOfCustomer(), 2);
    CustomerBot* partly = m->SpawnedCustomers()[0].Get();
    EXPECT_EQ(partly->Collector()->Count(), 2);
    // One per customer and kind: the first customer needs apples, the second bread and cheese,
    // even though it wants two cheeses.
    EXPECT_EQ(m->NumCustomerNeedStore(apple->ID), 1);
    EXPECT_EQ(m->NumCustomerNeedStore(bread->ID), 1);
    EXPECT_EQ(m->NumCustomerNeedStore(cheese->ID), 1);
    EXPECT_NEAR(partly->transform()->eulerAngles().y, 90.0f, 0.5f);

    // The save is byte for byte what was read; a customer gone home is not in it.
    CustomerBot* leaving = m->SpawnedCustomers()[1].Get();
    m->Save();
    EXPECT_EQ(Saved(), "{\"Datas\":[" + records[0] + "," + records[1] + "]}");
    // Raises the event by hand instead of letting the customer shop and pay; the manager drops it
    // from the present customers in response.
    leaving->OnGoHome.Invoke(leaving);
    m->Save();
    CustomerDatas back;
    ASSERT_TRUE(JsonUtility::TryFromJson(Saved(), back, "test"));
    ASSERT_EQ(back.Datas.size(), 1u);
    EXPECT_EQ(back.Datas[0].Vector3Position, "(2.50, 0.00, -3.25)");
    EXPECT_EQ(back.Datas[0].Vector3LocalEuleurAngle, "(0.00, 90.00, 0.00)");
    // The requirements are JSON text inside a JSON string. Parsing the outer record removes one
    // level of escaping, so plain quotes are expected here.
    EXPECT_EQ(back.Datas[0].RequirementJson,
              R"J({"Requirements":[{"ProductID":1,"CurrentQuantity":2,"TotalQuantity":3}]})J");
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(CustomerManagerTest, UnreadableSavesAreSkippedAndRestoredCustomersStandOnTheMesh) {
    struct Case {
        const char* name;
        std::string text;
        int restored;
    };
    const std::string good =
        R"J({"Vector3Position":"(3.00, 4.00, 2.00)","Vector3LocalEuleurAngle":"(0.00, 0.00, 0.00)",)J"
        R"J("RequirementJson":"{\"Requirements\":[{\"ProductID\":1,\"CurrentQuantity\":0,\"TotalQuantity\":1}]}"})J";
    // Text that cannot be read as a whole restores nobody. Where just one record is bad, that
    // record is dropped and the good one after it still gives one customer.
    for (
        const Case& c : {
            Case{"not json", "{\"Datas\":[", 0},
            Case{"no list", "[1,2]", 0},
            Case{"a record of the wrong type", "{\"Datas\":[7," + good + "]}", 1},
            Case{"lines that are not json", R"J({"Datas":[{"RequirementJson":"{oops"},)J" + good + "]}", 1},
            Case{
                "a kind missing from the catalogue",
                R"J({"Datas":[{"RequirementJson":"{\"Requirements\":[{\"ProductID\":77,\"CurrentQuantity\":0,\"TotalQuantity\":1}]}"},)J" +
                    good + "]}",
                1},
        }) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString(std::string("CUSTOMER_STATE") + kManagerId, c.text);
        CustomerManager* m = Started({});
        RunFor(0.6f);
        ASSERT_TRUE(m->Loaded());
        ASSERT_EQ(m->NumOfCustomer(), c.restored);
        if (c.restored) {
            // Saved 4 units above the floor: put back onto the mesh.
            Vector3 at = m->SpawnedCustomers()[0]->transform()->position();
            EXPECT_NEAR(at.y, 0.0f, 0.05f);
            EXPECT_NEAR(at.x, 3.0f, 0.3f);
        }
        for (const auto& customer : m->SpawnedCustomers()) customer->Recyle();
        Object::Destroy(m->gameObject());
        Frame();
    }
}

}  // namespace
