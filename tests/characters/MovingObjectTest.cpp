/*
 * Follows products through their life: a kind's GenerateObject takes a copy from the pool, Init
 * places it and grows its body, jumps, rotations and scalings run over frames, and recycling
 * returns the copy for reuse. Much of it is about what must not happen, such as a replaced
 * animation finishing or an old flight disturbing a reused copy. The last tests cover the data
 * side: money credited on collection, the stored unlock flag, and kinds that cannot be spawned.
 * Most timing checks step to the exact frame of a landing, so they depend on the fixed frame
 * length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/MoneyProduct.h"
#include "characters/Product.h"
#include "platform/core/Math.h"
#include "platform/store/PlayerPrefs.h"
#include "state/DataManager.h"
#include "support/LogCapture.h"
#include "support/ProductsFixture.h"

using namespace Engine;

namespace {

// Frames of 1/64 s add up to whole quarters of a second exactly.
constexpr float kDt = 1.0f / 64.0f;

class MovingObjectTest : public TestSupport::ProductsTest {
protected:
    // Rounds to the nearest whole frame: 0.25 s is 16 frames, and 0.25 s less one frame is 15. A
    // time that does not divide evenly is off by part of a frame, so 0.3 s would run 19 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }
    // The animated scale sits on mainRender and not on the product's own transform. One axis is
    // read to stand for the uniform scale.
    float Body(Product* p) { return p->mainRender->localScale().x; }
    // Both conditions are needed: a product that is merely hidden is inactive too, but does not
    // hang under the pool.
    bool InPool(Product* p) {
        return !p->gameObject()->activeSelf() && p->transform()->parent() == pool->transform();
    }
};

TEST_F(MovingObjectTest, JumpPulsesTheBodyAndRunsFinishWhenItLands) {
    Product* p = Spawn(*apple);
    int finished = 0;
    p->Jump({4, 0, 2}, 0.5f, 1.0f, [&] { ++finished; });

    Seconds(0.25f);
    // The pulse peaks at 1.2 at half time and is back at 1 on landing.
    EXPECT_NEAR(Body(p), 1.2f, 1e-4f);
    EXPECT_EQ(p->transform()->localScale(), Vector3::one()) << "the object itself never scales";
    // One hop of height 1 over the straight line: at half time it is at the top.
    EXPECT_NEAR(p->transform()->position().y, 1.0f, 1e-3f);
    EXPECT_EQ(finished, 0);

    // 16 and 15 frames make 31 of the 32 that half a second takes, so the single frame after this
    // one is the landing.
    Seconds(0.25f - kDt);
    EXPECT_EQ(finished, 0) << "finish runs when the arc lands, not earlier";
    Seconds(kDt);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(Body(p), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(p->transform()->position(), {4, 0, 2}), 0.0f, 1e-5f);
    // Runs on well past the landing to show that finish is not called again.
    Seconds(0.5f);
    EXPECT_EQ(finished, 1);
}

TEST_F(MovingObjectTest, LocalJumpArrivesInTheParentsSpace) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    Product* p = Spawn(*apple);
    p->transform()->SetParent(parent->transform(), true);
    p->LocalJump({1, 0, 0}, 0.5f, 1.0f);
    Seconds(0.5f);
    // Local x of 1 under a parent at x = 10 is world x = 11. A target wrongly taken as a world
    // position would end at x = 1.
    EXPECT_NEAR(Vector3::Distance(p->transform()->position(), {11, 0, 0}), 0.0f, 1e-4f);
}

// A second animation of a kind replaces the first without its completion; another kind does not.
struct Interruption {
    const char* name;
    // Starts the second animation and reports its end through the flag. Calls that take no
    // completion set the flag themselves, so one check serves the whole table.
    std::function<void(Product*, bool& secondFinished)> second;
    // Whether the first jump's finish should still run, which is so only when the second animation
    // is of another kind.
    bool firstFinishes;
    // Compared with the world position, although some rows give a local target; that works while
    // the product's parent adds no offset.
    Vector3 restsAt;
};

TEST_F(MovingObjectTest, ASecondPositionAnimationKillsTheFirstWithoutItsFinish) {
    const Interruption cases[] = {
        {"LocalJump after Jump",
         [](Product* p, bool& f) {
             // The flag belongs to the loop body below and is captured by reference. It is still
             // alive when the callback runs, because the 0.3 s arc ends within the 1.5 s the loop
             // waits.
             p->LocalJump({0, 0, -3}, 0.3f, 1.0f, [&f] { f = true; });
         },
         false,
         {0, 0, -3}},
        {"Jump after Jump",
         [](Product* p, bool& f) {
             p->Jump({2, 0, 2}, 0.3f, 2.0f, [&f] { f = true; });
         },
         false,
         {2, 0, 2}},
        {"SetLocalPosition",
         [](Product* p, bool& f) {
             p->SetLocalPosition({0, 5, 0});
             f = true;
         },
         false,
         {0, 5, 0}},
        {"recycle jump after Jump",
         [](Product* p, bool& f) {
             p->WorldRecyleJump({1, 1, 1}, 0.3f);
             f = true;
         },
         false,
         {1, 1, 1}},
        // Rotation and scale are kinds of their own: the arc goes on and lands.
        {"LocalRotate",
         [](Product* p, bool& f) {
             p->LocalRotate({0, 90, 0}, 0.3f);
             f = true;
         },
         true,
         {6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Product* p = Spawn(*apple);
        bool firstFinished = false, secondFinished = false;
        p->Jump({6, 0, 0}, 1.0f, 1.0f, [&] { firstFinished = true; });
        // Interrupts the one-second arc after a quarter. With the wait below, 1.75 s pass in
        // total, well beyond the arc's own end.
        Seconds(0.25f);
        c.second(p, secondFinished);
        // Past the first arc's own end: had it lived on, it would have won and landed at (6, 0, 0).
        Seconds(1.5f);
        EXPECT_EQ(firstFinished, c.firstFinishes);
        EXPECT_TRUE(secondFinished);
        // The recycle row ends in the pool, where only the last world position stays.
        if (p->gameObject()->activeSelf()) {
            EXPECT_NEAR(Vector3::Distance(p->transform()->position(), c.restsAt), 0.0f, 1e-4f);
        }
        // In the recycle row the copy is already back in the pool, so this is a second call on it
        // and must do no harm to the rows after.
        p->Recyle();
    }
}

struct RecycleJump {
    const char* name;
    bool world;
    // The body scale reached at the moment of landing, starting from 1.
    float bodyAtLanding;
};

TEST_F(MovingObjectTest, RecycleJumpsShrinkSteadilyAndReturnToThePoolOnLanding) {
    for (const auto& c : {RecycleJump{"world", true, 0.5f}, RecycleJump{"local", false, 0.7f}}) {
        SCOPED_TRACE(c.name);
        Product* p = Spawn(*apple, {0, 0, 0});
        if (c.world)
            p->WorldRecyleJump({3, 0, 0}, 0.5f);
        else
            p->LocalRecyleJump({3, 0, 0}, 0.5f);
        Seconds(0.25f);
        // Linear: half way there at half time, with no pulse.
        EXPECT_NEAR(Body(p), 1.0f - (1.0f - c.bodyAtLanding) * 0.5f, 1e-4f);
        EXPECT_FALSE(InPool(p));
        Seconds(0.25f - kDt);
        EXPECT_FALSE(InPool(p));
        Seconds(kDt);
        EXPECT_TRUE(InPool(p));
        // The copy goes into the pool still shrunk; recycling does not restore the body, so that
        // is left to the next Init.
        EXPECT_NEAR(Body(p), c.bodyAtLanding, 1e-5f);
        EXPECT_EQ(pool->QueuedCount("Test/Apple"), 1u);
        // Init restores the body when the copy is used again.
        Product* again = apple->GenerateObject(nullptr);
        // The one queued copy comes back, so the body checked below really is the one that was
        // shrunk.
        EXPECT_EQ(again, p);
        again->Init({0, 0, 0}, {});
        Seconds(0.5f);
        EXPECT_NEAR(Body(again), 1.0f, 1e-5f);
        again->Recyle();
    }
}

TEST_F(MovingObjectTest, ScaleDownShrinksTheBodyToNothingThenRecycles) {
    Product* p = Spawn(*apple);
    p->ScaleDownAndRecyle(0.5f);
    Seconds(0.25f);
    // Only bounds are checked at half time, which leaves the easing open.
    EXPECT_GT(Body(p), 0.0f);
    EXPECT_LT(Body(p), 1.0f);
    EXPECT_FALSE(InPool(p));
    Seconds(0.25f);
    EXPECT_TRUE(InPool(p));
    EXPECT_EQ(Body(p), 0.0f);
}

TEST_F(MovingObjectTest, AFlightStartedBeforeRecyclingDoesNotMoveOrRecycleTheReusedCopy) {
    Product* p = Spawn(*apple);
    p->LocalRecyleJump({5, 0, 0}, 0.5f);
    Seconds(0.25f);
    p->Recyle();
    Product* again = apple->GenerateObject(nullptr);
    // Fatal, because with a different copy the old flight could not touch it and the checks below
    // would prove nothing.
    ASSERT_EQ(again, p);
    again->Init({-1, 0, 0}, {});
    // The old flight had 0.25 s to go, so a second is long enough for a surviving landing to show
    // itself.
    Seconds(1.0f);
    EXPECT_TRUE(again->gameObject()->activeSelf()) << "the old landing recycled the new spawn";
    // Compared exactly: even one step of the old arc would move the copy off this spot.
    EXPECT_EQ(again->transform()->position(), (Vector3{-1, 0, 0}));
}

TEST_F(MovingObjectTest, RotationsTurnTheShortestWayLinearly) {
    Product* p = Spawn(*apple);
    p->transform()->SetLocalEulerAngles({0, 350, 0});
    p->LocalRotate({0, 10, 0}, 0.5f);
    Seconds(0.25f);
    // 20 degrees forward through 0, half of it at half time.
    EXPECT_NEAR(Quaternion::Angle(p->transform()->localRotation(), Quaternion::Euler(0, 0, 0)), 0.0f, 1e-2f);
    Seconds(0.25f);
    EXPECT_NEAR(Quaternion::Angle(p->transform()->localRotation(), Quaternion::Euler(0, 10, 0)), 0.0f, 1e-2f);

    auto* parent = GameObject::Create("Turned");
    parent->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetParent(parent->transform(), true);
    // Under a parent turned by 90 degrees, a world angle of 45 means a local one of -45, so a
    // rotation that ignored the parent would end at 135.
    p->WorldRotate({0, 45, 0}, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(Quaternion::Angle(p->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

TEST_F(MovingObjectTest, InitPlacesTheProductAndGrowsItsBodyButMoneyShowsAtOnce) {
    Product* p = apple->GenerateObject(nullptr);
    // Spoils the root scale first, so finding it at one shows that Init resets it.
    p->transform()->SetLocalScale({2, 2, 2});
    p->Init({1, 2, 3}, {0, 30, 0});
    EXPECT_EQ(p->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(p->transform()->localEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(p->transform()->localScale(), Vector3::one());
    EXPECT_EQ(Body(p), 0.0f);
    Seconds(0.25f);
    // Linear growth would be at exactly 0.5 here; being above it shows the fast start.
    EXPECT_GT(Body(p), 0.5f) << "the grow-in eases out";
    EXPECT_LT(Body(p), 1.0f);
    Seconds(0.25f);
    EXPECT_EQ(Body(p), 1.0f);

    auto* piece = dynamic_cast<MoneyProduct*>(money->GenerateObject(nullptr));
    ASSERT_NE(piece, nullptr) << "the money kind's template carries a MoneyProduct";
    // Left at half size, so a body of 1 straight after Init can come only from Init itself.
    piece->mainRender->SetLocalScale({0.5f, 0.5f, 0.5f});
    piece->Init({0, 1, 0}, {});
    EXPECT_EQ(Body(piece), 1.0f);
    EXPECT_FALSE(piece->IsScaling());
}

TEST_F(MovingObjectTest, CollectingMoneyCreditsOneCoinToThePurseAndTheCurrentMap) {
    auto* go = GameObject::Create("Data", nullptr, false);
    go->AddComponent<DataManager>();
    go->SetActive(true);
    // Set after the data manager has woken and before the coin is collected, so the credit must go
    // to the map that is current at collection.
    PlayerPrefs::SetInt("CURRENT_MAP", 2);
    // The whole store is compared, so a write under any key by the plain product would show.
    auto snapshot = prefs.Snapshot();
    apple->GenerateObject(nullptr)->OnPlayerCollect();
    EXPECT_EQ(prefs.Snapshot(), snapshot) << "a plain product gives nothing";

    money->GenerateObject(nullptr)->OnPlayerCollect();
    EXPECT_EQ(DataManager::Ins()->Coin(), 1);
    EXPECT_EQ(DataManager::Ins()->GetCoinEarnedInMap(2), 1);
    EXPECT_EQ(DataManager::Ins()->GetCoinEarnedInMap(0), 0);
    EXPECT_EQ(DataManager::Ins()->TotalCoinEarned(), 1);
}

TEST_F(MovingObjectTest, UnlockedFlagIsStoredAsABoolUnderTheKindsNumber) {
    auto seven = Kind(7, 1, "Test/Seven");
    EXPECT_EQ(seven->UnlockKey(), "IS_UNLOCK_PRODUCT7");
    EXPECT_FALSE(seven->IsUnlocked());
    EXPECT_FALSE(PlayerPrefs::HasKey("IS_UNLOCK_PRODUCT7")) << "reading writes nothing";
    seven->SetIsUnlocked(true);
    // The fallback of -1 tells a stored 1 from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("IS_UNLOCK_PRODUCT7", -1), 1);
    EXPECT_TRUE(seven->IsUnlocked());
    // Only a stored 1 counts as unlocked; 2 reads as locked, just like a missing key.
    PlayerPrefs::SetInt("IS_UNLOCK_PRODUCT7", 2);
    EXPECT_FALSE(seven->IsUnlocked());
    // The key is built from the current ID on each call and not kept, so changing the ID also
    // changes which flag is read.
    seven->ID = 17;
    EXPECT_EQ(seven->UnlockKey(), "IS_UNLOCK_PRODUCT17");
}

TEST_F(MovingObjectTest, GenerateObjectSpawnsTheKindUnderTheParentWithoutInit) {
    auto* shelf = GameObject::Create("Shelf");
    shelf->transform()->SetPosition({3, 0, 0});
    Product* p = apple->GenerateObject(shelf->transform());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CurrentData(), apple.get());
    EXPECT_EQ(p->transform()->parent(), shelf->transform());
    // Placed at the parent's origin, which here is world x = 3.
    EXPECT_EQ(p->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(Body(p), 1.0f) << "no grow-in unless the caller Inits";
    EXPECT_EQ(p->PoolName(), "Test/Apple");
}

TEST_F(MovingObjectTest, GenerateObjectReportsAKindThatCannotBeSpawned) {
    TestSupport::LogCapture log;
    // Built by hand, so its template name can point at something that was not registered.
    ProductData ghost;
    ghost.ID = 42;
    ghost.templateName = "Test/Nowhere";
    EXPECT_EQ(ghost.GenerateObject(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Product 42: template 'Test/Nowhere' is not registered"));

    // A template without a Product goes back to the pool instead of staying out.
    Templates::Register({"Test/Plain", [](GameObject& root) { root.AddComponent<RecylableObject>(); }});
    ghost.templateName = "Test/Plain";
    EXPECT_EQ(ghost.GenerateObject(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("has no Product"));
    // The copy was already spawned when the missing Product was noticed, so it has to be handed
    // back before null is returned.
    EXPECT_EQ(pool->QueuedCount("Test/Plain"), 1u);
}

}  // namespace
