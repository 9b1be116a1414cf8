// Characters: the animator's state and carrying parameters and when the change trigger fires,
// the carrying pose following the stack, animation events by name, and the emoji bubble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "characters/EmojiBubble.h"

using namespace Engine;
using namespace WorldTestSupport;

namespace {

// A stand-in for the HUD's follower layer and its bubble widget.
class FakeBubble : public RecylableObject, public IEmojiBubble {
public:
    // Starts as Happy, so the NeedCash check below can pass only if SetEmoji reached this bubble.
    EmojiType shown = EmojiType::Happy;
    // Static because the pool creates the bubbles and a test has no handle on each copy. The count
    // outlives a test, so whoever reads it sets it to zero first.
    static inline int recycled = 0;
    void SetEmoji(EmojiType type) override { shown = type; }
    void Recyle() override {
        // Counted before the base call and only while IsAvailable holds, so a Recyle on a bubble
        // that is not available adds nothing.
        if (IsAvailable()) ++recycled;
        RecylableObject::Recyle();
    }
};
class FakeLayer : public Behaviour, public IEmojiBubbleLayer {
public:
    int spawned = 0;
    // Ignores the transform to follow but spawns through the real pool, so the bubble's way back
    // can be checked with QueuedCount.
    RecylableObject* SpawnControlPositionUI(const Template* tmpl, Transform*) override {
        ++spawned;
        return PoolObjects::Ins()->SpawnObject(tmpl);
    }
};

class CharacterTest : public TestSupport::ProductsTest {
protected:
    // The base SetUp comes first because the pool used below belongs to it. The bubble is
    // registered before the character is spawned, since the character's builder copies the bubble
    // pointer when it runs.
    void SetUp() override {
        ProductsTest::SetUp();
        bubble = Templates::Register({"Test/Bubble", [](GameObject& g) { g.AddComponent<FakeBubble>(); }});
        // The builder captures the fixture and runs when a copy is built, so the template must not
        // be spawned from after this fixture is gone.
        thiefTemplate = Templates::Register({"Test/Character", [this](GameObject& root) {
                                                 auto* c = root.AddComponent<TestThief>();
                                                 root.AddComponent<Animator>(CharacterClips());
                                                 c->animationController =
                                                     root.AddComponent<CharacterAnimationController>();
                                                 c->emojiTemplate = bubble;
                                                 auto* bag = MakeCollector(5, "Bag");
                                                 bag->transform()->SetParent(root.transform(), false);
                                                 c->stackCollector = bag;
                                             }});
        character = pool->SpawnObject<TestThief>(thiefTemplate);
        animator = character->GetComponent<Animator>();
        Frame();
    }
    int Int(const char* name) const { return animator->GetInteger(name); }
    // Looks at the trigger without taking it. The animator takes it during a frame, so ask before
    // the next Frame call.
    bool Triggered() const {
        return animator->IsTriggerSet(Animator::StringToHash(CharacterAnimationKey::OnChangeState));
    }

    const Template* bubble = nullptr;
    const Template* thiefTemplate = nullptr;
    TestThief* character = nullptr;
    Animator* animator = nullptr;
};

// The rows run in order on one controller, and each depends on the one before: state 1 fires, 1
// again does not, and 0 fires as a change back. Carrying 1 fires twice in a row, then 2 fires as
// well.
TEST_F(CharacterTest, StateChangesFireTheTriggerOnlyOnChangeWhileCarryingChangesAlwaysDo) {
    CharacterAnimationController* anim = character->AnimationController();
    struct Call {
        bool carrying;
        int value;
        bool fires;
    };
    // Each call after the animator has taken the previous trigger.
    for (Call c : {Call{false, 1, true}, Call{false, 1, false}, Call{false, 0, true}, Call{true, 1, true},
                   Call{true, 1, true}, Call{true, 2, true}}) {
        Frame();
        // Fatal on purpose: a trigger left from the row before would let the firing check below
        // pass without this row's call having done anything.
        ASSERT_FALSE(Triggered());
        if (c.carrying)
            anim->ChangeCarryingState(static_cast<CarryingState>(c.value));
        else
            anim->ChangeAnimation(static_cast<CharacterAnimState>(c.value));
        // The parameter is checked in the row that does not fire too: the value must hold whether
        // or not the trigger was set.
        EXPECT_EQ(Int(c.carrying ? CharacterAnimationKey::CarryState : CharacterAnimationKey::StateType),
                  c.value);
        EXPECT_EQ(Triggered(), c.fires) << (c.carrying ? "carry " : "state ") << c.value;
    }
}

TEST_F(CharacterTest, CarryingPoseStartsWithTheFirstFlightAndEndsWithTheLastPop) {
    StackCollector* bag = character->Collector();
    Product* apple1 = Spawn(*apple, {3, 0, 0});
    bag->Collect(apple1);
    // Proves the apple has not landed, so the carrying state checked next was set at the start of
    // the flight and not on arrival.
    EXPECT_TRUE(apple1->IsMoving()) << "still flying";
    EXPECT_EQ(Int(CharacterAnimationKey::CarryState), static_cast<int>(CarryingState::Product));
    // A second kind goes in so that popping the apple still leaves something on the stack. The
    // pose must stay for that pop and end only with the bread.
    bag->Collect(Spawn(*bread, {3, 0, 0}));
    RunFor(0.5f);
    bag->Pop(apple->ID);
    EXPECT_EQ(Int(CharacterAnimationKey::CarryState), static_cast<int>(CarryingState::Product));
    bag->Pop(bread->ID);
    EXPECT_EQ(Int(CharacterAnimationKey::CarryState), static_cast<int>(CarryingState::None));
}

TEST_F(CharacterTest, AnimationEventsReachTheirListenersByName) {
    auto* events = character->gameObject()->AddComponent<AnimationEventTrigger>();
    int catches = 0, others = 0;
    // The token names this one listener, and UnregisterEvent needs it together with the event
    // name.
    const auto token = events->RegisterEvent("OnCatch", [&] { ++catches; });
    events->RegisterEvent("Step", [&] { ++others; });
    character->AnimationController()->ChangeAnimation(CharacterAnimState::Catch);
    RunFor(0.5f);  // the clip's event is at 0.4 s
    EXPECT_EQ(catches, 1);
    // Raising a name without listeners must simply do nothing.
    events->PatchEvent("Nobody");
    events->UnregisterEvent("OnCatch", token);
    events->PatchEvent("OnCatch");
    EXPECT_EQ(catches, 1);
    // A listener clearing every list from inside a call.
    events->RegisterEvent("Step", [&] { events->ClearEvents(); });
    // The first call runs the counting listener, then the one that clears the lists while they are
    // being walked. The second call finds nobody, so the count stays at 1 and does not reach 2.
    events->PatchEvent("Step");
    events->PatchEvent("Step");
    EXPECT_EQ(others, 1);
}

TEST_F(CharacterTest, ANewEmojiReplacesTheShownOneAndRecyclingTakesItAlong) {
    character->ChangeEmoji(EmojiType::Happy);
    EXPECT_EQ(character->CurrentEmoji(), nullptr) << "no follower layer: nothing shows";
    auto* layer = GameObject::Create("Followers")->AddComponent<FakeLayer>();
    // The layer is set through a static call and is not part of the fixture, so it has to be taken
    // out again at the end of the test.
    EmojiBubbles::SetLayer(layer);
    FakeBubble::recycled = 0;
    character->ChangeEmoji(EmojiType::Happy);
    character->ChangeEmoji(EmojiType::NeedCash);
    // Two emojis mean two spawns but one recycle: the Happy bubble left when NeedCash came, and
    // NeedCash is still showing.
    EXPECT_EQ(layer->spawned, 2);
    EXPECT_EQ(FakeBubble::recycled, 1) << "the old bubble went back to the pool";
    auto* shown = dynamic_cast<FakeBubble*>(character->CurrentEmoji());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_EQ(shown->shown, EmojiType::NeedCash);
    character->HideEmoji();
    // The second call finds nothing to hide, so the count goes from 1 to 2 and not to 3.
    character->HideEmoji();
    EXPECT_EQ(FakeBubble::recycled, 2);
    // Puts a bubble back up, because the recycling check needs one showing at the moment the
    // character goes.
    character->ChangeEmoji(EmojiType::Stolen);
    character->Recyle();
    EXPECT_EQ(FakeBubble::recycled, 3) << "recycling the character takes the bubble along";
    EXPECT_EQ(character->CurrentEmoji(), nullptr);
    // Three emojis were shown, yet one copy is queued: each old bubble returned before the next
    // spawn, which could then use it again.
    EXPECT_EQ(pool->QueuedCount("Test/Bubble"), 1u);
    EmojiBubbles::SetLayer(nullptr);
}

}  // namespace
