/*
 * Checks the packing of products into a pooled box, the places customers get at a shelf and the
 * bin that empties a carried stack. The fixtures build a station from its component and a few
 * child points, and the tests call its methods directly and step frames to let timed moves end.
 * Pool counts taken before and after show when products are handed back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StationsFixture.h"
#include "foundation/PoolObjects.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "stations/PackagingBox.h"
#include "stations/RecyleBin.h"
#include "stations/StationKinds.h"
#include "stations/StoreShelf.h"

using namespace Engine;

namespace {

class PackagingTest : public TestSupport::StationsTest {
protected:
    void SetUp() override {
        StationsTest::SetUp();
        boxTemplate = StationTemplates::RegisterPackagingBox();
    }
    PackagingBox* Box() { return pool->SpawnObject<PackagingBox>(boxTemplate, Vector3{0, 1, 0}, nullptr); }
    const Template* boxTemplate = nullptr;
};

TEST_F(PackagingTest, PacksLastFirstIntoTheSlotsInTurnAndFinishesAfterTheLid) {
    struct Case {
        int products;
        float finishAt;
    };
    // The expected times fit 0.2 s per product plus 0.5 s for the lid: 5 x 0.2 + 0.5 = 1.5, 0.2 +
    // 0.5 = 0.7, and 0.5 for an empty box.
    for (const Case& k : {Case{5, 1.5f}, Case{1, 0.7f}, Case{0, 0.5f}}) {
        SCOPED_TRACE(k.products);
        PackagingBox* box = Box();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->slots.size(), 4u);
        std::vector<Product*> products;
        for (int i = 0; i < k.products; ++i)
            products.push_back(Spawn(*apple, {-2, 0, static_cast<float>(i)}));
        float started = Time::time();
        float finished = -1;
        box->Pack(products, [&] { finished = Time::time(); });
        float done = RunUntil([&] { return finished >= 0; }, 3.0f);
        ASSERT_GT(done, 0);
        // Waits resume on the first frame after their time, so each adds at most a frame.
        EXPECT_GE(finished - started, k.finishAt - 1e-4f);
        // Five products make six waits, so 6 x 1.5 = 9 frames, or 0.15 s, are allowed on top of
        // the 1.5 s.
        EXPECT_LE(finished - started, k.finishAt + (k.products + 1) * 1.5f / 60.0f);
        EXPECT_TRUE(box->animationController->animator->IsPlaying(PackagingBoxAnimation::CloseClip));
        // Products 5, 4, 3, 2 (last first) in slots 0-3, product 1 in slot 0 again.
        for (int i = 0; i < k.products; ++i) {
            // With five products, index 4 gives (5 - 1 - 4) % 4 = 0, index 3 gives 1 and index 0
            // gives 4 % 4 = 0.
            size_t slot = static_cast<size_t>(k.products - 1 - i) % 4;
            EXPECT_EQ(products[static_cast<size_t>(i)]->transform()->parent(), box->transform());
            EXPECT_LT(Vector3::Distance(products[static_cast<size_t>(i)]->transform()->localPosition(),
                                        box->slots[slot]->localPosition()),
                      1e-3f)
                << "product " << i + 1;
        }
        ASSERT_EQ(box->packagedProducts.size(), static_cast<size_t>(k.products));
        size_t parked = pool->QueuedCount(apple->templateName);
        box->Clear();
        EXPECT_TRUE(box->packagedProducts.empty());
        EXPECT_EQ(pool->QueuedCount(apple->templateName), parked + static_cast<size_t>(k.products));
        box->Recyle();
    }
}

TEST_F(PackagingTest, ABoxOutOfThePoolIsOpenAgain) {
    PackagingBox* box = Box();
    // No products and an empty callback are both accepted; the lid still closes after about 0.5 s,
    // within the second that follows.
    box->Pack({}, {});
    RunFor(1.0f);
    ASSERT_TRUE(box->animationController->animator->IsPlaying(PackagingBoxAnimation::CloseClip));
    box->Recyle();
    PackagingBox* again = Box();
    // Were a new copy spawned, the open clip would say nothing about the reset of a used box.
    ASSERT_EQ(again, box) << "the pool hands the same copy back";
    Frame();
    EXPECT_TRUE(again->animationController->animator->IsPlaying(PackagingBoxAnimation::OpenClip));
}

class ShelfTest : public TestSupport::StationsTest {
protected:
    StoreShelf* Shelf(int places) {
        auto* go = GameObject::Create("Shelf", nullptr, false);
        for (int i = 0; i < places; ++i) {
            auto* p = GameObject::Create("Place", go->transform());
            p->SetTag(StoreShelf::kSlotTag);
            p->transform()->SetLocalPosition({static_cast<float>(i), 0, -1});
        }
        auto* shelf = go->AddComponent<StoreShelf>();
        // GetPositions() has to run after the tagged children exist, since it gathers them as the
        // queue places.
        shelf->GetPositions();
        go->SetActive(true);
        return shelf;
    }
};

TEST_F(ShelfTest, ExtraCustomersCrowdAtTheLastPlaceWithoutHoldingIt) {
    StoreShelf* shelf = Shelf(3);
    ASSERT_EQ(shelf->QueueCount(), 3);
    std::vector<TestSupport::TestCustomer*> c;
    for (int i = 0; i < 6; ++i) c.push_back(Customer({0, 0, -5}));
    Transform* place[3] = {shelf->queuePositions[0].Get(), shelf->queuePositions[1].Get(),
                           shelf->queuePositions[2].Get()};
    EXPECT_EQ(shelf->Enqueue(c[0]), place[0]);
    EXPECT_EQ(shelf->Enqueue(c[1]), place[1]);
    EXPECT_EQ(shelf->Enqueue(c[2]), place[2]);
    EXPECT_EQ(shelf->Enqueue(c[3]), place[2]) << "the fourth crowds at the last place";
    // The crowding c[3] was sent to the same place but did not replace c[2] as its holder.
    EXPECT_TRUE(shelf->CustomerSlots()[2].CurrentCustomer.Is(c[2]));

    shelf->Dequeue(c[3]);
    EXPECT_EQ(shelf->Enqueue(c[4]), place[2]) << "dequeuing a crowding customer frees nothing";
    shelf->Dequeue(c[0]);
    EXPECT_EQ(shelf->Enqueue(c[5]), place[0]) << "the next new customer gets the freed first place";
    // A customer whose object is gone frees its place too.
    Object::Destroy(c[1]->gameObject());
    // After this frame the place of c[1] is free again, although Dequeue was not called for it.
    Frame();
    // c[3] was dequeued earlier, so it counts as a new customer and gets the first free place.
    EXPECT_EQ(shelf->Enqueue(c[3]), place[1]);
}

class BinTest : public TestSupport::StationsTest {};

TEST_F(BinTest, DiscardsTheCarriedProductsNewestFirstOnePerCall) {
    auto* go = GameObject::Create("Bin");
    go->transform()->SetPosition({4, 0, 0});
    auto* bin = go->AddComponent<RecyleBin>();
    auto* point = GameObject::Create("Point", go->transform());
    point->transform()->SetLocalPosition({0, 0.5f, 0});
    bin->collectPoint = point->transform();

    auto* stack = MakeCollector(10);
    bin->Recyle(stack);  // an empty stack: nothing happens
    std::vector<Product*> carried;
    for (const ProductData* kind : {apple.get(), bread.get(), apple.get(), bread.get()}) {
        carried.push_back(Spawn(*kind));
        stack->Collect(carried.back());
    }
    RunFor(0.4f);
    // i is both the index of the product that goes and the number left afterwards: the first call
    // takes carried[3] and leaves 3.
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE(i);
        bin->Recyle(stack);
        EXPECT_EQ(stack->Count(), i);
        EXPECT_EQ(carried[static_cast<size_t>(i)]->transform()->parent(), go->transform())
            << "the newest went";
        Frame();
    }
    // All four products have left the stack by now but are still on their way to the pool, so both
    // counts rise by two later.
    size_t parkedApples = pool->QueuedCount(apple->templateName);
    size_t parkedBread = pool->QueuedCount(bread->templateName);
    RunFor(0.55f);
    EXPECT_EQ(pool->QueuedCount(apple->templateName), parkedApples + 2);
    EXPECT_EQ(pool->QueuedCount(bread->templateName), parkedBread + 2);
}

}  // namespace
