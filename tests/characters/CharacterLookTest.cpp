// The built body's pose: legs and arms swing with the distance walked and settle when standing,
// carrying holds the hands out in front, and the player's carried stack stays clear of its head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "characters/CharacterAnimState.h"
#include "characters/CharacterLook.h"
#include "characters/PlayerTemplate.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class CharacterLookTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CharacterLook::SetAnimated(true);
        GameObject* root = GameObject::Create("Walker");
        walker = root->transform();
        GameObject* model = GameObject::Create("Model", walker);
        animator = model->AddComponent<Animator>(PlayerTemplate::CharacterClips());
        rig = CharacterLook::Build(model->transform(), {});
        pose = model->GetComponent<CharacterPose>();
    }
    void TearDown() override {
        CharacterLook::SetAnimated(false);
        EngineTest::TearDown();
    }
    float Pitch(Transform* t) const {
        float x = t->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    // Walks along +z at `speed` for `seconds`; the widest leg angle seen.
    float Walk(float speed, float seconds) {
        float widest = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            walker->Translate({0, 0, speed / 60.0f});
            Frame();
            widest = std::max(widest, std::fabs(Pitch(rig.legL)));
            EXPECT_NEAR(Pitch(rig.legL), -Pitch(rig.legR), 0.01f) << "legs step in turn";
        }
        return widest;
    }

    Transform* walker = nullptr;
    Animator* animator = nullptr;
    CharacterLook::Rig rig;
    CharacterPose* pose = nullptr;
};

TEST_F(CharacterLookTest, TheSwingWidensWithSpeedAndSettlesWhenStanding) {
    struct Case {
        float speed, widestMin, widestMax;
    };
    // Full swing from 3.5 units a second on; a slow walk swings a little; standing not at all.
    for (Case c : {Case{0.0f, 0.0f, 0.5f}, Case{1.0f, 6.0f, 14.0f}, Case{3.5f, 33.0f, 38.5f},
                   Case{7.0f, 33.0f, 38.5f}}) {
        float widest = Walk(c.speed, 2.0f);
        EXPECT_GE(widest, c.widestMin) << "speed " << c.speed;
        EXPECT_LE(widest, c.widestMax) << "speed " << c.speed;
    }
    // A stop mid-stride eases back to standing straight.
    Walk(0, 1.5f);
    EXPECT_NEAR(Pitch(rig.legL), 0, 1.0f);
    EXPECT_NEAR(Pitch(rig.armL), 0, 3.0f);
}

TEST_F(CharacterLookTest, ATeleportIsNotAStepAndNothingMovesWithoutPosing) {
    walker->Translate({0, 0, 50});
    Frame();
    EXPECT_LT(pose->Speed(), 0.5f);
    EXPECT_NEAR(Pitch(rig.legL), 0, 0.5f);

    CharacterLook::SetAnimated(false);
    float before = Pitch(rig.legL);
    Walk(3.5f, 0.5f);
    EXPECT_EQ(Pitch(rig.legL), before);
}

TEST_F(CharacterLookTest, CarryingHoldsTheHandsOutInFront) {
    Transform* hand = rig.armR->Find("Hand");
    ASSERT_NE(hand, nullptr);
    Frames(10);
    EXPECT_LT(hand->position().z - rig.armR->position().z, 0.05f) << "empty hands hang";
    animator->SetInteger(CharacterAnimationKey::CarryState, static_cast<int>(CarryingState::Product));
    Walk(3.5f, 1.0f);
    // Held forward while walking, not swinging back and forth.
    EXPECT_GT(hand->position().z - rig.armR->position().z, 0.4f);
    EXPECT_GT(hand->position().y, rig.armR->position().y - 0.35f);
}

TEST_F(CharacterLookTest, ThePlayersStackSitsInFrontOfItsHandsClearOfTheHead) {
    GameObject* map = GameObject::Create("Map");
    PlayerTemplate::Spawn(map->transform(), {}, 0, nullptr);
    Transform* model = map->transform()->Find("Player/Model");
    ASSERT_NE(model, nullptr);
    Transform* head = model->Find("Upper/Head");
    Transform* stack = model->Find("Stack");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(stack, nullptr);
    // Hats go on the anchor at the top of the head.
    Transform* hat = head->Find("HatRoot");
    ASSERT_NE(hat, nullptr);
    EXPECT_GT(hat->position().y, head->position().y + 0.15f);
    // The nearest edge of a carried product (a third of a unit wide) clears the head's front.
    float headFront = head->position().z + 0.23f;
    EXPECT_GT(stack->position().z - 0.17f, headFront);
    EXPECT_GT(stack->position().y, 0.9f) << "held up at the hands";
}

}  // namespace
