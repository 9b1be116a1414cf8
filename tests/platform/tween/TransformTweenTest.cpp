/*
 * Runs the transform helpers through the engine's frame loop and checks that destroying the object
 * or killing by transform ends its tweens without completing them.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "support/EngineFixture.h"

using namespace Engine;
using namespace Engine::Tweening;

class TransformTweens : public TestSupport::EngineTest {};

TEST_F(TransformTweens, RunInTheFrameLoopAndStopWithTheirObject) {
    auto* go = GameObject::Create("Box");
    bool completed = false;
    DOMove(go->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    RunFor(0.5f);
    // At 10 units per second the tolerance of 0.2 allows 0.02 s of drift in frame timing.
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 0.2f);
    Object::Destroy(go);
    Frame();
    RunFor(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TransformTweens, KillByTransformNeverCompletes) {
    auto* go = GameObject::Create("Box");
    bool completed = false;
    DOLocalJump(go->transform(), {0, 0, 4}, 1.0f, 1, 0.5f).OnComplete([&] { completed = true; });
    DOScale(go->transform(), 2.0f, 0.5f);
    RunFor(0.25f);
    // The jump and the scale are both found through the transform.
    EXPECT_EQ(DOKill(go->transform()), 2);
    RunFor(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_LT(go->transform()->localPosition().z, 4.0f);
}
