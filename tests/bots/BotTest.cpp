/*
 * Runs a minimal bot on a flat 40 by 40 floor to check reach, target following, move reports,
 * turning and speed. MakeBot puts the agent, the mover and the bot on one object; a test then sets
 * a destination, steps frames and reads the transform, the agent or the bot's counters. Several
 * tests switch the agent off, so the bot stays put and only the reach check or the turn is at
 * work.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bots/Bot.h"
#include "bots/BotMover.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavMeshSurface.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Declared ahead because the state names its owner's type, while the bot's Awake names the state.
// The state's LogicUpdate is defined after the bot, since it touches the bot's members.
class TestBot;
struct Idle : BaseState<TestBot> {
    void LogicUpdate() override;
};

class TestBot : public Bot<TestBot> {
public:
    // The base Awake runs before the state machine is made and put into its first state.
    void Awake() override {
        Bot::Awake();
        stateMachine = std::make_unique<StateMachine<TestBot>>(this);
        stateMachine->ChangeState<Idle>();
    }
    // Only counted, so that tests can compare the reports with the number of frames run.
    void OnStartMove() override { ++starts; }
    void OnStopMove() override { ++stops; }
    int starts = 0, stops = 0, logicUpdates = 0;
};
void Idle::LogicUpdate() {
    BaseState::LogicUpdate();
    ++owner->logicUpdates;
}

class BotTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        NavMeshBuildInput floor;
        floor.AddFloorRect({0, 0, 0}, {40, 40});
        ASSERT_TRUE(surface->BuildFromInput(floor));
    }

    // The object stays inactive until all components are on it and the agent is configured, so the
    // bot never runs half set up. The agent and mover members point to the latest bot made.
    TestBot* MakeBot(Vector3 at, float stoppingDistance, bool agentOn = true) {
        GameObject* go = GameObject::Create("Bot", nullptr, false);
        go->transform()->SetPosition(at);
        agent = go->AddComponent<NavMeshAgent>();
        agent->SetStoppingDistance(stoppingDistance);
        agent->SetEnabled(agentOn);
        mover = go->AddComponent<BotMover>();
        TestBot* bot = go->AddComponent<TestBot>();
        go->SetActive(true);
        return bot;
    }
    Transform* Point(Vector3 at, Quaternion rotation = Quaternion::identity()) {
        Transform* t = GameObject::Create("Target")->transform();
        t->SetPositionAndRotation(at, rotation);
        return t;
    }
    // Polls the interaction check for 0.3 s: how many times it passed.
    int Passes(TestBot* bot) {
        int passes = 0;
        for (int i = 0; i < 15; ++i) {
            Frame(0.02f);
            passes += bot->CanInteraction() ? 1 : 0;
        }
        return passes;
    }

    NavMeshSurface* surface = nullptr;
    NavMeshAgent* agent = nullptr;
    BotMover* mover = nullptr;
};

TEST_F(BotTest, ReachIsAStoppingDistanceSquaredPlusATenth) {
    struct Case {
        float distance;
        bool reached;
    };
    // With a stopping distance of 1 the limit is 1 * 1 + 0.1 = 1.1, held against the squared
    // distance. 1.04 squared is 1.0816 and passes; 1.05 squared is 1.1025 and does not.
    for (Case c : {Case{0.0f, true}, Case{1.04f, true}, Case{1.05f, false}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.distance);
        // The agent is off, so the bot stays where it was put.
        TestBot* bot = MakeBot({5, 0, 5}, 1.0f, false);
        bot->SetDestination(Point({5 + c.distance, 0, 5}));
        int passes = Passes(bot);
        // The check passes at most once per 0.1 s: two or three times in 0.3 s when reached.
        if (c.reached) {
            EXPECT_GE(passes, 2);
            EXPECT_LE(passes, 3);
        } else {
            EXPECT_EQ(passes, 0);
        }
        EXPECT_NEAR(bot->transform()->position().x, 5.0f, 1e-4f);
    }
}

TEST_F(BotTest, NoDestinationMeansStandingAtItsOwnTransform) {
    TestBot* bot = MakeBot({2, 0, 2}, 0.5f);
    bot->SetDestination(Point({10, 0, 10}));
    // Null replaces the earlier target with the bot's own transform. The distance is then zero, so
    // the check passes and the bot does not set off for (10, 10).
    bot->SetDestination(nullptr);
    EXPECT_EQ(bot->Target(), bot->transform());
    EXPECT_GE(Passes(bot), 2);
    EXPECT_LT(Vector3::Distance(bot->transform()->position(), {2, 0, 2}), 0.05f);
}

TEST_F(BotTest, FollowsAMovingTargetWithoutANewDestination) {
    TestBot* bot = MakeBot({0, 0, 0}, 0.2f);
    Transform* place = Point({6, 0, 0});
    bot->SetDestination(place);
    RunFor(3.0f);
    EXPECT_LT(Vector3::Distance(bot->transform()->position(), {6, 0, 0}), 0.5f);
    // Only the transform moves. The bot keeps the transform and not a copy of its position, so no
    // second SetDestination is needed.
    place->SetPosition({6, 0, 8});
    RunFor(3.0f);
    EXPECT_LT(Vector3::Distance(bot->transform()->position(), {6, 0, 8}), 0.5f);
    EXPECT_GE(Passes(bot), 2);
}

TEST_F(BotTest, MoverReportsMovingOrStandingOnEveryFrame) {
    TestBot* bot = MakeBot({0, 0, 0}, 0.2f);
    Frames(10);
    EXPECT_EQ(bot->stops, 10);
    EXPECT_EQ(bot->starts, 0);
    bot->SetDestination(Point({10, 0, 0}));
    Frames(30);
    // Accelerating from rest takes a frame or two; after that every frame reports moving.
    EXPECT_GE(bot->starts, 27);
    // 10 standing frames and 30 after the destination make 40, one report for each frame.
    EXPECT_EQ(bot->starts + bot->stops, 40);
    EXPECT_EQ(bot->logicUpdates, 40);
}

TEST_F(BotTest, TurnsTowardsTheTargetsOrientationWhileStill) {
    // The target is 0.5 away, well inside the reach for a stopping distance of 1, and turned by 90
    // degrees.
    TestBot* bot = MakeBot({3, 0, 3}, 1.0f, false);
    bot->SetDestination(Point({3, 0, 3.5f}, Quaternion::Euler(0, 90, 0)));
    Frame(0.02f);
    // One frame turns 2 % of the way (the fixed step), well short of the whole turn.
    float first = bot->transform()->eulerAngles().y;
    // 2 % of 90 degrees is 1.8.
    EXPECT_NEAR(first, 1.8f, 0.3f);
    RunFor(6.0f);
    // At about 2 % per 0.02 s, 6 s leave roughly 0.2 of the 90 degrees.
    EXPECT_NEAR(bot->transform()->eulerAngles().y, 90.0f, 1.0f);
}

TEST_F(BotTest, SpeedLevelsAndRange) {
    MakeBot({0, 0, 0}, 1.5f);
    mover->SetUpgradeLevel(4);
    EXPECT_FLOAT_EQ(agent->speed(), 12.0f);
    // Level 4 gives 12 and level 2 gives 11, half a unit per level between them. GetSpeed answers
    // for the level passed in, not the one set.
    EXPECT_FLOAT_EQ(mover->GetSpeed(2), 11.0f);
    // 1.5 * 1.5 + 0.1 = 2.35, a squared distance like the reach above.
    EXPECT_FLOAT_EQ(mover->GetInteractableRange(), 2.35f);
}

TEST_F(BotTest, DisabledAgentReceivesNoDestination) {
    TestBot* bot = MakeBot({1, 0, 1}, 0.2f, false);
    bot->SetDestination(Point({8, 0, 1}));
    RunFor(0.5f);
    // The agent's own destination is still far from the target, although the bot was given one.
    EXPECT_GT(Vector3::Distance(agent->destination(), {8, 0, 1}), 5.0f) << "nothing is sent while off";
}

}  // namespace
