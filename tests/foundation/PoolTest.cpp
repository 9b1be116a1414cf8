/*
 * Checks how pooled copies are made, handed out, taken back and placed. A spawn takes the
 * longest-queued copy of the template's name or builds a new one, and Recyle deactivates the copy
 * and queues it under the pool's node. The fixture supplies the pool and two templates, one of
 * which returns its copies by timer. Expected placements depend on whether a copy is new or
 * reused, so the tests control what is in the queue before they spawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PoolObjects.h"
#include "foundation/RecylableObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

// Records what a spawn did to the copy: how often OnSpawn ran and which parent it had at that
// moment. The marker tells which template built it.
struct Item : RecylableObject {
    char marker = '?';
    int spawns = 0;
    Transform* parentAtSpawn = nullptr;
    void OnSpawn() override {
        // The base version must still run, since the override replaces it and the pool's own
        // bookkeeping for a spawned copy may depend on it.
        RecylableObject::OnSpawn();
        ++spawns;
        parentAtSpawn = transform()->parent();
    }
    bool Out() const { return IsAvailable(); }
};

// Spawned by `spawn`; a non-item component for the generic forms.
struct Label : Behaviour {};

class PoolTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The object stays inactive while the component is added, so the pool wakes on SetActive
        // with its node complete.
        auto* go = GameObject::Create("Pool", nullptr, false);
        pool = go->AddComponent<PoolObjects>();
        go->SetActive(true);
        // The pool sits away from the origin so local and world placements differ.
        go->transform()->SetPosition({10, 0, 0});
        // The name is the key the copies are queued under. Label is added beside Item so that the
        // generic spawns can ask for a component other than the recyclable one.
        coin = {"Coin", [](GameObject& root) {
                    root.AddComponent<Item>();
                    root.AddComponent<Label>();
                }};
        effect = {"Effect", [](GameObject& root) {
                      auto* item = root.AddComponent<Item>();
                      item->isAutoRecyle = true;
                      item->timeAutoRecyle = 1.5f;
                  }};
    }
    // The cast holds just for templates whose root carries an Item; a null result from the pool
    // stays null.
    Item* Spawn(const Template& t) { return static_cast<Item*>(pool->SpawnObject(&t)); }
    Transform* PoolNode() { return pool->transform(); }

    PoolObjects* pool = nullptr;
    Template coin, effect;
};

TEST_F(PoolTest, RecycledCopyIsReusedActiveWithOnSpawnRunAgain) {
    Item* a = Spawn(coin);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Coin(Clone)");
    EXPECT_EQ(a->PoolName(), "Coin");
    EXPECT_TRUE(a->Out());
    a->Recyle();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->Out());
    EXPECT_EQ(a->transform()->parent(), PoolNode());
    EXPECT_EQ(pool->QueuedCount("Coin"), 1u);

    Item* again = Spawn(coin);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(a->Out());
    EXPECT_EQ(a->spawns, 2);
    EXPECT_EQ(pool->QueuedCount("Coin"), 0u);
}

// The queue is first in, first out. Returning copies 2, 0, 1 must give 2, 0, 1 back, where a stack
// would give 1, 0, 2.
TEST_F(PoolTest, CopiesAreReusedInTheOrderTheyWereReturned) {
    std::vector<Item*> out = {Spawn(coin), Spawn(coin), Spawn(coin)};
    for (std::vector<int> order : {std::vector<int>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
        for (int i : order) out[static_cast<size_t>(i)]->Recyle();
        // Every copy is out again after the three spawns, so each round starts from an empty queue.
        for (int i : order) EXPECT_EQ(Spawn(coin), out[static_cast<size_t>(i)]) << "returned " << i;
    }
    std::vector<Item*> all;
    Runtime::Get().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 3u) << "the pool grows only to the most copies out at once";
}

// A copy queued twice would be handed to two users at once. The second spawn therefore has to give
// a different object.
TEST_F(PoolTest, RecyclingTwiceQueuesOnce) {
    Item* a = Spawn(coin);
    a->Recyle();
    a->Recyle();
    EXPECT_EQ(pool->QueuedCount("Coin"), 1u);
    EXPECT_EQ(Spawn(coin), a);
    EXPECT_NE(Spawn(coin), a);
}

// The timer is 1.5 s, so the copy is still out at 1.4 s and back in the queue by 1.6 s.
TEST_F(PoolTest, AutoRecycleReturnsTheCopyAfterItsTimeOfGameTime) {
    Item* e = Spawn(effect);
    RunFor(1.4f);
    EXPECT_TRUE(e->Out());
    RunFor(0.2f);
    EXPECT_FALSE(e->Out());
    EXPECT_EQ(pool->QueuedCount("Effect"), 1u);
}

// The same object serves two spawns, so a timer left over from the first would cut the second
// short by a second.
TEST_F(PoolTest, CopyRecycledByHandIsNotRecycledAgainByTheOldTimer) {
    Item* e = Spawn(effect);
    RunFor(0.5f);
    e->Recyle();
    RunFor(0.5f);
    ASSERT_EQ(Spawn(effect), e);  // out again at 1.0 s: its own timer ends at 2.5 s
    RunFor(0.6f);                 // 1.6 s: past the first spawn's 1.5 s
    EXPECT_TRUE(e->Out());
    EXPECT_EQ(pool->QueuedCount("Effect"), 0u);
    RunFor(1.0f);  // 2.6 s
    EXPECT_FALSE(e->Out());
}

// Runs each listed spawn form and checks parent, world position and the parent seen in OnSpawn. A
// new copy without a given parent lands at the top of the scene, while a reused one stays under
// the pool.
TEST_F(PoolTest, SpawnFormsPlaceTheCopy) {
    auto* parentGo = GameObject::Create("Shelf");
    parentGo->transform()->SetPosition({0, 5, 0});
    Transform* parent = parentGo->transform();
    const Vector3 at{1, 2, 3};
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    enum Form {
        Parent,
        NoParent,
        Position,
        PositionRotation,
        GenericParent,
        GenericPositionParent,
        GenericPosition
    };
    struct Case {
        Form form;
        bool reused;                 // taken from the queue rather than newly made
        const char* expectedParent;  // "given", "pool" or "top"
        Vector3 expectedWorld;
    };
    const Case cases[] = {
        {Parent, false, "given", {0, 5, 0}},
        {Parent, true, "given", {0, 5, 0}},
        {NoParent, false, "top", {0, 0, 0}},
        {NoParent, true, "pool", {10, 0, 0}},
        {Position, false, "top", at},
        {Position, true, "pool", at},
        {PositionRotation, true, "pool", at},
        {GenericParent, true, "given", {0, 5, 0}},
        {GenericPositionParent, false, "given", at},
        {GenericPositionParent, true, "given", at},
        {GenericPosition, true, "pool", at},
    };
    for (const Case& c : cases) {
        // Spawning and recycling at once leaves exactly one copy queued, which the spawn under
        // test then takes. It was recycled at world 0, so landing at x = 10 without a given
        // position shows that the spawn resets the local placement.
        if (c.reused) Spawn(coin)->Recyle();
        RecylableObject* copy = nullptr;
        switch (c.form) {
            case Parent:
                copy = pool->SpawnObject(&coin, parent);
                break;
            case NoParent:
                copy = pool->SpawnObject(&coin);
                break;
            case Position:
                copy = pool->SpawnObject(&coin, at);
                break;
            case PositionRotation:
                copy = pool->SpawnObject(&coin, at, turn);
                break;
            case GenericParent: {
                Label* label = pool->SpawnObject<Label>(&coin, parent);
                ASSERT_NE(label, nullptr);
                copy = label->GetComponent<RecylableObject>();
                break;
            }
            case GenericPositionParent:
            case GenericPosition: {
                // A null parent turns the shared call into the position-only form, which must
                // leave a reused copy under the pool.
                Label* label =
                    pool->SpawnObject<Label>(&coin, at, c.form == GenericPosition ? nullptr : parent);
                ASSERT_NE(label, nullptr);
                copy = label->GetComponent<RecylableObject>();
                break;
            }
        }
        ASSERT_NE(copy, nullptr);
        auto* item = static_cast<Item*>(copy);
        std::string where = "form " + std::to_string(c.form) + (c.reused ? " reused" : " new");
        Transform* expectedParent = std::string(c.expectedParent) == "given"  ? parent
                                    : std::string(c.expectedParent) == "pool" ? PoolNode()
                                                                              : nullptr;
        EXPECT_EQ(copy->transform()->parent(), expectedParent) << where;
        EXPECT_TRUE(copy->gameObject()->activeInHierarchy()) << where;
        Vector3 p = copy->transform()->position();
        EXPECT_NEAR(p.x, c.expectedWorld.x, 1e-4) << where;
        EXPECT_NEAR(p.y, c.expectedWorld.y, 1e-4) << where;
        EXPECT_NEAR(p.z, c.expectedWorld.z, 1e-4) << where;
        // Comparing by angle avoids a false mismatch, as a quaternion and its negation are the
        // same rotation.
        if (c.form == PositionRotation) {
            EXPECT_NEAR(Quaternion::Angle(copy->transform()->rotation(), turn), 0, 1e-2);
        }
        // OnSpawn runs before the spawn call places the copy.
        EXPECT_EQ(item->parentAtSpawn, c.reused ? PoolNode() : nullptr) << where;
        // The copy stays out: the queue is empty again for the next case.
    }
}

// The pool is at x = 10 and the shelf at x = 3, so the copy must get local x = -7 under the pool
// to stay where it was.
TEST_F(PoolTest, RecycledCopyKeepsItsWorldPlacementUnderThePool) {
    auto* shelf = GameObject::Create("Shelf");
    shelf->transform()->SetPosition({3, 0, 0});
    Item* a = static_cast<Item*>(pool->SpawnObject(&coin, shelf->transform()));
    a->Recyle();
    EXPECT_EQ(a->transform()->parent(), PoolNode());
    EXPECT_NEAR(a->transform()->position().x, 3, 1e-4);
}

// The first copy is still out when b is spawned, so a second one has to be built. It carries 'A'
// because the name already has a template, and b's own builder is not used.
TEST_F(PoolTest, TemplatesOfOneNameShareAPoolAndTheFirstSpawnedIsCopied) {
    Template a{"Box", [](GameObject& root) { root.AddComponent<Item>()->marker = 'A'; }};
    Template b{"Box", [](GameObject& root) { root.AddComponent<Item>()->marker = 'B'; }};
    Item* first = Spawn(a);
    Item* second = Spawn(b);
    EXPECT_EQ(first->marker, 'A');
    EXPECT_EQ(second->marker, 'A');
    second->Recyle();
    EXPECT_EQ(Spawn(a), second);
}

TEST_F(PoolTest, TemplateWithoutARecyclableComponentGivesNothingAndLeavesNoObject) {
    TestSupport::LogCapture log;
    Template plain{"Plain", [](GameObject& root) { root.AddComponent<Label>(); }};
    // Counted before both failing spawns and again after a frame, so a rejected copy left behind
    // by either form would show up.
    size_t before = Runtime::Get().ObjectCount();
    EXPECT_EQ(pool->SpawnObject(&plain), nullptr);
    EXPECT_EQ(pool->SpawnObject<Label>(&plain, nullptr), nullptr);
    Frame();
    EXPECT_EQ(Runtime::Get().ObjectCount(), before);
    EXPECT_TRUE(log.Contains("Plain"));
}

// The destroyed copy was returned first and would be next in line. The spawn has to pass over it
// and give b.
TEST_F(PoolTest, CopyDestroyedWhileQueuedIsSkipped) {
    Item* a = Spawn(coin);
    Item* b = Spawn(coin);
    a->Recyle();
    b->Recyle();
    Object::Destroy(a->gameObject());
    Frame();
    EXPECT_EQ(Spawn(coin), b);
}

}  // namespace
