#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <variant>

#include "characters/DynamicPositionsCollector.h"
#include "characters/ProductsManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/store/PlayerPrefs.h"
#include "progression/CarCustomer.h"
#include "progression/UIMultiRequirement.h"
#include "state/DataIdentifier.h"
#include "stations/Atm.h"
#include "stations/Door.h"
#include "support/ProductsFixture.h"

using namespace Engine;

namespace {

TEST(AtmReward, GrowsBy15Per90CoinsBeyond30AndStopsAt340) {
    const struct {
        int earned, reward;
    } cases[] = {{0, 10},   {30, 10},    {119, 10},   {120, 25},   {209, 25},
                 {210, 40}, {2009, 325}, {2010, 340}, {5000, 340}, {INT_MAX, 340}};
    for (const auto& c : cases) EXPECT_EQ(Atm::GetCoinByUsedCoin(c.earned), c.reward) << c.earned;
}

TEST(CarRules, StayingTimeAndReward) {
    const struct {
        int lines;
        float seconds;
    } waits[] = {{2, 180}, {3, 240}, {4, 300}, {5, 360}, {0, 6}, {1, 6}, {6, 6}};
    for (const auto& w : waits) EXPECT_EQ(CarCustomer::StayingTimeFor(w.lines), w.seconds) << w.lines;
    EXPECT_EQ(CarCustomer::RewardFor(15, 1.0f), 150);
    EXPECT_EQ(CarCustomer::RewardFor(15, 3.0f), 450);
    EXPECT_EQ(CarCustomer::RewardFor(0, 3.0f), 0);
    // Halves go to the even neighbour, as the single-precision rounding of the game does.
    EXPECT_EQ(CarCustomer::RewardFor(1, 0.25f), 2);
    EXPECT_EQ(CarCustomer::RewardFor(1, 0.35f), 4);
    // A huge order saturates instead of overflowing the purse.
    EXPECT_EQ(CarCustomer::RewardFor(INT_MAX / 4, 3.0f), INT_MAX);
}

class CarsTest : public TestSupport::ProductsTest {
protected:
    void SetUp() override {
        ProductsTest::SetUp();
        auto* catalogue = GameObject::Create("Catalogue", nullptr, false);
        products = catalogue->AddComponent<ProductsManager>();
        products->productDatas = {apple, bread};
        catalogue->SetActive(true);
        apple->SetIsUnlocked(true);
        bread->SetIsUnlocked(true);
    }
    void TearDown() override {
        CarCustomer::OnComeInEvent.Clear();
        CarCustomer::OnLeaveEvent.Clear();
        ProductsTest::TearDown();
    }

    // A car customer without a car or screens: its load bed and its saved keys.
    CarCustomer* MakeCustomer() {
        auto* go = SavedObject("CarCustomer", kId);
        auto* c = go->AddComponent<CarCustomer>();
        auto* bedObject = GameObject::Create("Bed", go->transform());
        auto* bed = bedObject->AddComponent<DynamicPositionsCollector>();
        bed->rootPosition = GameObject::Create("Root", bedObject->transform())->transform();
        bed->maxObjectCanCollect = bed->maxObjectInStack = 20;
        c->collector = bed;
        c->delayComeInTime = 30;
        go->SetActive(true);
        return c;
    }

    static std::optional<PrefsValue> Stored(const std::string& key) {
        for (const PrefsEntry& e : PlayerPrefs::Store().Snapshot())
            if (e.key == key) return e.value;
        return std::nullopt;
    }

    static constexpr const char* kId = "0123456789abcdef0123456789abcdef";
    ProductsManager* products = nullptr;
};

TEST_F(CarsTest, ParkedCarComesBackWithItsOrderAndWritesItsKeysAsTyped) {
    const std::string order =
        "{\"Requirements\":[{\"ProductID\":2,\"CurrentQuantity\":2,\"TotalQuantity\":4},"
        "{\"ProductID\":1,\"CurrentQuantity\":0,\"TotalQuantity\":3}]}";
    PlayerPrefs::SetString(std::string("REQUIREMENTS") + kId, order);
    PlayerPrefs::SetFloat(std::string("CAR_STAYING_TIME_REMAINING") + kId, 100.5f);
    int arrivals = 0;
    CarCustomer::OnComeInEvent.Add([&arrivals] { ++arrivals; });

    CarCustomer* car = MakeCustomer();
    Frame();
    ASSERT_TRUE(car->IsStaying());
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(car->collector->Count(), 2) << "the delivered bread is back on the bed";
    ASSERT_EQ(car->Requirements().size(), 2u);
    EXPECT_EQ(car->Requirements()[0]->Product, bread.get());
    EXPECT_LT(car->StayingTimeRemaining(), 100.5f);

    Runtime::Get().Quit();
    const std::optional<PrefsValue> text = Stored(std::string("REQUIREMENTS") + kId);
    const std::optional<PrefsValue> staying = Stored(std::string("CAR_STAYING_TIME_REMAINING") + kId);
    const std::optional<PrefsValue> comeIn = Stored(std::string("CAR_COME_IN_TIME_REMAINING") + kId);
    ASSERT_TRUE(text && staying && comeIn);
    ASSERT_TRUE(std::holds_alternative<std::string>(*text));
    EXPECT_EQ(std::get<std::string>(*text), order) << "the order's text round-trips byte for byte";
    ASSERT_TRUE(std::holds_alternative<float>(*staying));
    EXPECT_NEAR(std::get<float>(*staying), 100.5f - 1.0f / 60.0f, 1e-3f);
    ASSERT_TRUE(std::holds_alternative<float>(*comeIn));
    EXPECT_EQ(std::get<float>(*comeIn), 0.0f);
}

TEST_F(CarsTest, AbsentKeysMeanNoCarAndAnUnreadableOrderDropsTheCar) {
    int leaves = 0;
    CarCustomer::OnLeaveEvent.Add([&leaves] { ++leaves; });
    // Parked by its time, but its only kind is gone from the catalogue.
    PlayerPrefs::SetString(
        std::string("REQUIREMENTS") + kId,
        "{\"Requirements\":[{\"ProductID\":9,\"CurrentQuantity\":1,\"TotalQuantity\":3}]}");
    PlayerPrefs::SetFloat(std::string("CAR_STAYING_TIME_REMAINING") + kId, 50.0f);
    // The next car is far off, so what is seen is the load alone.
    PlayerPrefs::SetFloat(std::string("CAR_COME_IN_TIME_REMAINING") + kId, 100.0f);
    CarCustomer* car = MakeCustomer();
    Frame();
    EXPECT_FALSE(car->IsStaying());
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(car->collector->Count(), 0);
}

TEST_F(CarsTest, OneUnitPerTickFromTheFirstUnfinishedLineTheStackHolds) {
    PlayerPrefs::SetString(std::string("REQUIREMENTS") + kId,
                           "{\"Requirements\":[{\"ProductID\":2,\"CurrentQuantity\":1,\"TotalQuantity\":1},"
                           "{\"ProductID\":1,\"CurrentQuantity\":0,\"TotalQuantity\":2}]}");
    PlayerPrefs::SetFloat(std::string("CAR_STAYING_TIME_REMAINING") + kId, 100.0f);
    CarCustomer* car = MakeCustomer();
    auto* playerObject = GameObject::Create("Player", nullptr, false);
    auto* player = playerObject->AddComponent<Player>();
    DynamicPositionsCollector* stack = MakeCollector(10, "PlayerStack");
    player->stackCollector = stack;
    playerObject->SetActive(true);
    Frame();
    for (auto* kind : {bread.get(), apple.get(), apple.get(), apple.get()}) stack->Collect(Spawn(*kind));

    car->OnPlayerStay(player);
    EXPECT_EQ(car->Requirements()[1]->CurrentQuantity, 1) << "the finished bread line is skipped";
    EXPECT_EQ(stack->CountOf(bread->ID), 1);
    car->OnPlayerStay(player);
    car->OnPlayerStay(player);
    EXPECT_EQ(car->Requirements()[1]->CurrentQuantity, 2) << "never more than wanted";
    EXPECT_EQ(stack->CountOf(apple->ID), 1);
    EXPECT_TRUE(ProductRequirementHelper::IsMeetRequirements(car->Requirements()));
    EXPECT_EQ(car->collector->Count(), 3);
}

TEST_F(CarsTest, ListRowsAreReusedAndShowTheFill) {
    const Template* row = Templates::Register({"Test/CarRow", [](GameObject& root) {
                                                   auto* item = root.AddComponent<CarRequirementItem>();
                                                   item->quantityText = root.AddComponent<UI::Text>();
                                                   auto* bar = GameObject::Create("Bar", root.transform());
                                                   item->progressImage = bar->AddComponent<UI::Image>();
                                               }});
    auto* go = GameObject::Create("List");
    std::vector<Ref<RequirementItem>> rows;
    ProductRequirementList five;
    for (int i = 0; i < 5; ++i) five.push_back(std::make_shared<ProductRequirement>(apple.get(), 0, 3));
    RequirementRows::Update(rows, row, go->transform(), five);
    ProductRequirementList three{std::make_shared<ProductRequirement>(apple.get(), 2, 4),
                                 std::make_shared<ProductRequirement>(bread.get(), 0, 3),
                                 std::make_shared<ProductRequirement>(apple.get(), 3, 3)};
    RequirementRows::Update(rows, row, go->transform(), three);
    ASSERT_EQ(rows.size(), 5u) << "rows are never destroyed";
    int active = 0;
    for (auto& r : rows) active += r->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 3);
    auto* first = dynamic_cast<CarRequirementItem*>(rows[0].Get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->quantityText->text(), "2/4");
    EXPECT_FLOAT_EQ(first->progressImage->fillAmount, 0.5f);
}

class DoorTest : public TestSupport::EngineTest {};

TEST_F(DoorTest, CountsBodiesInsideAndClosesOnlyWhenTheLastLeaves) {
    auto* go = GameObject::Create("Door", nullptr, false);
    go->AddComponent<BoxCollider>(Vector3{4, 2, 2}, Vector3{0, 1, 0}, true);
    auto* door = go->AddComponent<DoorSliding>();
    door->distance = 1.5f;
    door->timeDo = 0.3f;
    Transform* left = GameObject::Create("Left", go->transform())->transform();
    Transform* right = GameObject::Create("Right", go->transform())->transform();
    left->SetLocalPosition({0.4f, 0, 0});  // authored ajar: the first frame closes it
    door->leftDoor = left;
    door->rightDoor = right;
    go->SetActive(true);
    Frame();
    EXPECT_EQ(left->localPosition().x, 0.0f);

    auto body = [](const char* name) {
        auto* b = GameObject::Create(name);
        b->AddComponent<CapsuleCollider>(0.35f, 1.8f, 1, Vector3{0, 0.9f, 0}, false);
        b->transform()->SetPosition({0, 0, -10});
        return b;
    };
    GameObject* a = body("A");
    GameObject* b = body("B");
    RunFor(0.1f);
    a->transform()->SetPosition({0, 0, 0});
    b->transform()->SetPosition({1, 0, 0});
    RunFor(0.5f);
    EXPECT_EQ(door->NumInside(), 2);
    EXPECT_NEAR(left->localPosition().x, -1.5f, 1e-4f);
    EXPECT_NEAR(right->localPosition().x, 1.5f, 1e-4f);

    a->transform()->SetPosition({0, 0, -10});
    RunFor(0.5f);
    EXPECT_EQ(door->NumInside(), 1);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_NEAR(left->localPosition().x, -1.5f, 1e-4f) << "one body still inside keeps it open";

    Object::Destroy(b);  // leaving by going away counts too
    RunFor(0.5f);
    EXPECT_EQ(door->NumInside(), 0);
    EXPECT_NEAR(left->localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(right->localPosition().x, 0.0f, 1e-4f);
}

TEST_F(DoorTest, SwingDoorTurnedOnTheMapSwingsInItsFrame) {
    // The door stands turned a quarter; its leaves must swing about their hinges, not snap to the
    // world's axes.
    auto* go = GameObject::Create("Door", nullptr, false);
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    go->AddComponent<BoxCollider>(Vector3{4, 2, 2}, Vector3{0, 1, 0}, true);
    auto* door = go->AddComponent<DoorOpening>();
    door->angle = 80;
    door->timeDo = 0.2f;
    Transform* left = GameObject::Create("Left", go->transform())->transform();
    Transform* right = GameObject::Create("Right", go->transform())->transform();
    door->leftDoor = left;
    door->rightDoor = right;
    go->SetActive(true);
    Frame();
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), left->localRotation()), 0, 0.01f);
    EXPECT_NEAR(door->Openness(), 0, 1e-3f);

    auto* body = GameObject::Create("Body");
    body->AddComponent<CapsuleCollider>(0.35f, 1.8f, 1, Vector3{0, 0.9f, 0}, false);
    RunFor(0.4f);
    ASSERT_EQ(door->NumInside(), 1);
    EXPECT_NEAR(door->Openness(), 1, 1e-3f);
    EXPECT_NEAR(left->localEulerAngles().y, 80, 0.05f);
    EXPECT_NEAR(right->localEulerAngles().y, 280, 0.05f);

    body->transform()->SetPosition({0, 0, -10});
    RunFor(0.4f);
    EXPECT_EQ(door->NumInside(), 0);
    EXPECT_NEAR(door->Openness(), 0, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), right->localRotation()), 0, 0.01f);
}

}  // namespace
