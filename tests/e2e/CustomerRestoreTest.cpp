// Quitting with customers in the real Map 0 and starting again on the same save: 0.5 s of real
// time after the customer manager's first frame the present customers are back where they
// stood, carrying what they had taken, and carry on; one who was walking home stays gone.
#include <array>
#include <cmath>
#include <map>

#include "e2e/MapZeroFixture.h"

using namespace E2E;

namespace {

struct SavedCustomer {
    Vector3 position;
    float yaw = 0;
    std::vector<std::array<int, 3>> lines;  // product ID, taken, wanted
    int carried = 0;
};

constexpr int kApple = 1;
constexpr int kMilk = 2;

std::vector<std::array<int, 3>> LinesOf(const CustomerBot& c) {
    std::vector<std::array<int, 3>> out;
    for (const auto& line : c.Orders())
        out.push_back({line->Product ? line->Product->ID : -1, line->CurrentQuantity, line->TotalQuantity});
    return out;
}

}  // namespace

TEST_F(MapZeroTest, CustomersInTheMartAtQuitComeBackWhereTheyStoodCarryingWhatTheyHad) {
    // The first run starts from a save with three customers of its own, so the moment of the
    // quit does not hang on the draw: two who have everything (they queue at the desk) and one
    // with its apples, one of three milks and an empty milk shelf before it.
    CustomerDatas customers;
    auto customer = [&](Vector3 at, std::vector<ProductRequirementData> lines) {
        auto text = [](Vector3 v) {
            return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
        };
        customers.Datas.push_back(
            {text(at), text({}), Engine::JsonUtility::ToJson(ProductRequirementDatas{lines})});
    };
    customer({-3, 0, -1}, {{kApple, 2, 2}});
    customer({-2, 0, -2}, {{kMilk, 1, 1}, {kApple, 3, 3}});
    customer({0, 0, 5}, {{kApple, 2, 2}, {kMilk, 1, 3}});
    std::map<std::string, int> save{{Key(DataKeys::PRODUCT_COUNT, kShelfApples), 8}};
    Preset(save, {{Key(DataKeys::CUSTOMER_STATE, kCustomers), Engine::JsonUtility::ToJson(customers)}});
    StartGame();
    ASSERT_EQ(Customers()->NumOfCustomer(), 3) << "the first run did not start from its save";
    CashierDesk* till = Desk("till");
    ASSERT_TRUE(RunUntil([&] { return till->QueueLength() == 2; }, 10)) << "the two did not queue";
    auto walkingHome = [] {
        for (CustomerBot* c : CustomersInMart())
            if (PhaseOf(*c) == Phase::GoingHome) return true;
        return false;
    };
    // The player serves until the first of them walks home, and steps away.
    ASSERT_TRUE(WalkThrough({{-1.2f, 0, 0}, {-1.2f, 0, 3.05f}, TradeSpot(till)}));
    ASSERT_TRUE(RunUntil(walkingHome, 10)) << "nobody was served";
    PlaceAt({-1.2f, 0, 4.5f});
    ASSERT_EQ(till->QueueLength(), 1);

    std::vector<SavedCustomer> saved;
    for (const auto& ref : Customers()->SpawnedCustomers()) {
        ASSERT_NE(PhaseOf(*ref), Phase::GoingHome) << "a customer walking home still counts as present";
        saved.push_back({ref->transform()->position(), ref->transform()->eulerAngles().y, LinesOf(*ref),
                         UnitsTaken(*ref)});
    }
    ASSERT_LT(saved.size(), CustomersInMart().size());
    QuitGame();

    // The same save again; the restore is timed from the manager's first frame.
    double firstFrame = -1, restoredAt = -1;
    int inMart = -1;
    std::vector<SavedCustomer> restored;
    each = [&] {
        CustomerManager* m = Customers();
        if (!m) return;
        if (firstFrame < 0) firstFrame = realTime - kDt;  // it woke during the frame just run
        if (restoredAt >= 0 || CustomersInMart().empty()) return;
        restoredAt = realTime;
        inMart = static_cast<int>(CustomersInMart().size());
        for (const auto& ref : m->SpawnedCustomers())
            restored.push_back({ref->transform()->position(), ref->transform()->eulerAngles().y,
                                LinesOf(*ref), ref->Collector()->Count()});
    };
    StartGame();
    each = nullptr;
    ASSERT_GE(restoredAt, 0) << "nobody came back";
    EXPECT_GE(restoredAt - firstFrame, CustomerManager::kLoadDelay - 1e-6);
    EXPECT_LE(restoredAt - firstFrame, CustomerManager::kLoadDelay + 2 * kDt);
    EXPECT_EQ(inMart, static_cast<int>(saved.size()))
        << "the one walking home came back, or someone was lost";
    ASSERT_EQ(restored.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE("customer " + std::to_string(i));
        EXPECT_LT((restored[i].position - saved[i].position).magnitude(), 0.15f);
        EXPECT_NEAR(std::remainder(restored[i].yaw - saved[i].yaw, 360.0f), 0, 1.0f);
        EXPECT_EQ(restored[i].lines, saved[i].lines);
        EXPECT_EQ(restored[i].carried, saved[i].carried) << "does not carry what it had taken";
    }

    // They carry on: whoever had everything queues at a desk, whoever waited for milk still waits.
    int done = 0, queued = 0;
    for (const auto& ref : Customers()->SpawnedCustomers()) {
        bool filled = true;
        for (const auto& line : ref->Orders()) filled &= line->CurrentQuantity >= line->TotalQuantity;
        if (filled) {
            ++done;
            EXPECT_EQ(PhaseOf(*ref), Phase::Queuing);
        }
        EXPECT_EQ(ref->Collector()->Count(), UnitsTaken(*ref));
    }
    for (const char* desk : {"till"}) queued += Desk(desk)->QueueLength();
    EXPECT_EQ(queued, done);
}
