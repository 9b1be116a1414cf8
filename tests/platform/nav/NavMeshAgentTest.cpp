// The navigation components in the frame loop: agents walking round obstacles on the map's
// surface and writing their transforms, obstacles switched on mid-walk, transforms moved by game
// code, and sampling the loaded map's mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "NavTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "support/EngineFixture.h"

using namespace Engine;
using NavTestSupport::InFootprint;

namespace {

// Runs the navigation components in the engine's frame loop and checks where agents end up and
// which points stay on the mesh. The fixture gives the tests one surface and a floor input 20
// units on a side, centred on the origin, so it ends at 10 in x and z. Static boxes go into that
// input before Build(), while component obstacles and bots are game objects placed before or after
// it. The tests then step frames and read transforms, agent state or mesh samples, often with one
// parameter value as the control for another.
class NavAgentComponents : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        floor.AddFloorRect({0, 0, 0}, {20, 20});
    }
    void Build() { ASSERT_TRUE(surface->BuildFromInput(floor)) << surface->LastError(); }

    // A bot-sized agent.
    NavMeshAgent* Bot(Vector3 at, float stoppingDistance = 0) {
        // The object is created with false and activated last, so the position and stopping
        // distance are in place before the agent goes active.
        auto* go = GameObject::Create("Bot", nullptr, false);
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetStoppingDistance(stoppingDistance);
        go->SetActive(true);
        return agent;
    }
    NavMeshObstacle* Obstacle(const NavBox& box, bool enabled) {
        auto* go = GameObject::Create("Shelf", nullptr, false);
        go->transform()->SetPosition(box.center);
        go->transform()->SetEulerAngles({0, box.yawDegrees, 0});
        // The component takes full sizes while NavBox holds half extents: {3, 1, 0.5} becomes a
        // size of {6, 2, 1}.
        auto* o = go->AddComponent<NavMeshObstacle>(box.halfExtents * 2);
        o->SetEnabled(enabled);
        go->SetActive(true);
        return o;
    }

    NavMeshSurface* surface = nullptr;
    NavMeshBuildInput floor;
};

// Height is left out, so a small gap in y between the transform and the goal does not count as
// distance left to walk.
float DistXZ(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct WalkCase {
    const char* name;
    bool componentObstacle;  // a NavMeshObstacle standing at build, or a static box of the map
    float yaw;
    float stoppingDistance;
    // GoogleTest finds PrintTo by argument lookup and shows the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class NavAgentWalk : public NavAgentComponents, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(NavAgentWalk, WalksRoundTheShelfTurningAtItsAngularSpeedAndStopsWithinItsStoppingDistance) {
    const WalkCase& c = GetParam();
    // The shelf lies across the straight line from start to goal, which stays within 0.5 of x = 0,
    // so the bot has to leave that line to arrive.
    const NavBox shelf{{0, 1, 0}, {3, 1, 0.5f}, c.yaw};
    if (c.componentObstacle)
        Obstacle(shelf, true);
    else
        floor.AddObstacle(shelf);
    Build();
    const Vector3 goal{-0.5f, 0, 6};
    NavMeshAgent* bot = Bot({0.5f, 0, -6}, c.stoppingDistance);
    Transform* t = bot->transform();
    ASSERT_TRUE(bot->isOnNavMesh());
    ASSERT_TRUE(bot->SetDestination(goal));

    float widest = 0;
    int facingChecks = 0;
    // The walk ends when the path is ready, the distance left is within tolerance and the bot
    // stands still, or after 1200 frames, 20 seconds. Zero velocity alone would not do, since a
    // bot that has not set off yet has it too.
    for (int i = 0; i < 60 * 20 && !(bot->hasPath() && !bot->pathPending() &&
                                     bot->remainingDistance() <= c.stoppingDistance + 0.06f &&
                                     bot->velocity().sqrMagnitude() == 0);
         ++i) {
        const Quaternion before = t->rotation();
        Frame();
        const Vector3 p = t->position();
        ASSERT_FALSE(InFootprint(shelf, p)) << "walked through the shelf at " << p.x << "," << p.z;
        widest = std::max(widest, std::fabs(p.x));
        // One frame may turn the bot by at most a sixtieth of its angular speed, plus 0.01 for
        // rounding: 120 degrees a second would allow 2.01 degrees.
        ASSERT_LE(Quaternion::Angle(before, t->rotation()), bot->angularSpeed() / 60.0f + 0.01f);
        // Once the turn has caught up, the transform faces where it walks.
        const Vector3 v = bot->velocity();
        // Only frames at more than 1 unit a second count, and only those that used less than half
        // the permitted turn. A larger turn means the body is still swinging towards its heading.
        if (v.sqrMagnitude() > 1 &&
            Quaternion::Angle(before, t->rotation()) < 0.5f * bot->angularSpeed() / 60.0f) {
            EXPECT_LT(Vector3::Angle(t->forward(), Vector3{v.x, 0, v.z}), 3.0f);
            ++facingChecks;
        }
    }
    const float left = DistXZ(t->position(), goal);
    EXPECT_LE(left, c.stoppingDistance + 0.06f);
    // With a stopping distance of 1.5 the two limits accept 1.2 to 1.56. With 0 this lower limit
    // is negative, so only the upper one matters.
    EXPECT_GE(left, c.stoppingDistance - 0.3f) << "halts at the stopping distance, not on the goal";
    // The shelf reaches 3 units to each side, or about 2.8 in x when turned by 20 degrees, so
    // passing its end takes the bot beyond 2.5.
    EXPECT_GT(widest, 2.5f) << "went round the end of the shelf";
    // Guards the facing check above against passing because hardly any frame qualified for it.
    EXPECT_GT(facingChecks, 30);
    EXPECT_EQ(bot->velocity(), Vector3{});
}

INSTANTIATE_TEST_SUITE_P(Nav, NavAgentWalk,
                         ::testing::Values(WalkCase{"MapBox", false, 0, 0.5f},
                                           WalkCase{"ObstacleComponent", true, 0, 1.5f},
                                           WalkCase{"TurnedObstacleComponent", true, 20, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    bool switchOn;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class NavObstacleSwitch : public NavAgentComponents, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(NavObstacleSwitch, ObstacleSwitchedOnMidWalkReroutesTheAgent) {
    Build();
    const NavBox door{{0, 1, 0}, {3, 1, 0.5f}, 0};
    // The obstacle exists from the start but is disabled, so the first path leads straight through
    // the place where the door will stand.
    NavMeshObstacle* obstacle = Obstacle(door, false);
    const Vector3 goal{0, 0, 7};
    NavMeshAgent* bot = Bot({0, 0, -7});
    ASSERT_TRUE(bot->SetDestination(goal));
    Frames(30);
    // The bot must have covered less than 3 units in this half second, which leaves room to
    // reroute before the door at z = 0.
    ASSERT_LT(bot->transform()->position().z, -4.0f) << "still well short of the door";
    if (GetParam().switchOn) obstacle->SetEnabled(true);
    float widest = 0;
    for (int i = 0; i < 60 * 15 && DistXZ(bot->transform()->position(), goal) > 0.06f; ++i) {
        Frame();
        const Vector3 p = bot->transform()->position();
        // In the control case the bot walks through this footprint on purpose, so the check
        // applies only when the door is on.
        if (GetParam().switchOn) {
            ASSERT_FALSE(InFootprint(door, p)) << p.x << "," << p.z;
        }
        widest = std::max(widest, std::fabs(p.x));
    }
    EXPECT_LE(DistXZ(bot->transform()->position(), goal), 0.06f);
    if (GetParam().switchOn)
        EXPECT_GT(widest, 2.5f) << "went round the door";
    else
        EXPECT_LT(widest, 0.3f) << "walked straight";
}

INSTANTIATE_TEST_SUITE_P(Nav, NavObstacleSwitch,
                         ::testing::Values(SwitchCase{"SwitchedOn", true}, SwitchCase{"LeftOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ObstacleChange {
    const char* name;
    // A plain function pointer is enough here because the lambdas below capture nothing.
    void (*apply)(NavMeshObstacle&);
    Vector3 freed;  // walkable after the change
    Vector3 cut;    // off the mesh after the change
    friend void PrintTo(const ObstacleChange& c, std::ostream* os) { *os << c.name; }
};

class NavObstacleFollows : public NavAgentComponents, public ::testing::WithParamInterface<ObstacleChange> {};

// A standing obstacle costs the mesh nothing frame after frame; moving, turning or resizing it
// carries the cut-out along.
TEST_P(NavObstacleFollows, StillObstacleRebuildsNothingAndAChangeMovesTheCutOut) {
    const ObstacleChange& c = GetParam();
    Build();
    NavMeshObstacle* shelf = Obstacle({{0, 1, 0}, {3, 1, 0.5f}, 0}, true);
    NavMesh& mesh = surface->World().Mesh();
    // The tiny radius makes this a test of the point itself: a hit means the mesh is within 0.05
    // of it.
    auto onMesh = [&](Vector3 p) {
        NavHit hit;
        return mesh.SampleNearest(p, 0.05f, &hit);
    };
    Frames(10);
    // The first ten frames let the new obstacle be cut in. From here the count must hold still, or
    // a standing obstacle would be causing rebuilds.
    const std::uint32_t changes = mesh.ChangeCount();
    Frames(30);
    EXPECT_EQ(mesh.ChangeCount(), changes);
    ASSERT_TRUE(mesh.IsUpToDate());
    // Confirms the starting state, so that the checks after the change cannot pass on a mesh that
    // was never cut.
    ASSERT_FALSE(onMesh({2, 0, 0}));
    ASSERT_TRUE(onMesh({0, 0, 3}));
    c.apply(*shelf);
    // A change reaches the mesh through later frames, so the test allows a second before it
    // samples again.
    Frames(60);
    EXPECT_TRUE(mesh.IsUpToDate());
    EXPECT_TRUE(onMesh(c.freed));
    EXPECT_FALSE(onMesh(c.cut));
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavObstacleFollows,
    ::testing::Values(ObstacleChange{"Moved",
                                     [](NavMeshObstacle& o) {
                                         o.transform()->SetPosition({0, 1, 5});
                                     },
                                     {2, 0, 0},
                                     {2, 0, 5}},
                      ObstacleChange{"Turned",
                                     [](NavMeshObstacle& o) {
                                         // A quarter turn swaps the long and short sides: x = 2.5
                                         // comes free and z = 2.5 falls inside the half length of
                                         // 3.
                                         o.transform()->SetEulerAngles({0, 90, 0});
                                     },
                                     {2.5f, 0, 0},
                                     {0, 0, 2.5f}},
                      ObstacleChange{
                          "Resized", [](NavMeshObstacle& o) { o.size.x = 12; }, {0, 0, 3}, {5, 0, 0}},
                      ObstacleChange{"ParentMoved",
                                     [](NavMeshObstacle& o) {
                                         // The shelf's own position is not set here. Moving the
                                         // parent alone has to carry the cut-out to z = -5.
                                         Transform* holder = GameObject::Create("Holder")->transform();
                                         o.transform()->SetParent(holder);
                                         holder->SetPosition({0, 0, -5});
                                     },
                                     {2, 0, 0},
                                     {2, 0, -5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MovedCase {
    const char* name;
    bool agentOffWhileMoved;
    friend void PrintTo(const MovedCase& c, std::ostream* os) { *os << c.name; }
};

class NavAgentMovedByGameCode : public NavAgentComponents, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(NavAgentMovedByGameCode, CarriesOnFromWhereTheTransformWasPut) {
    Build();
    NavMeshAgent* bot = Bot({-5, 0, -5});
    Frame();
    const Vector3 moved{5, 0, -5};
    // A disabled agent sits out the move, so on being enabled again it has to start from the
    // transform and not from its last place on the mesh.
    if (GetParam().agentOffWhileMoved) bot->SetEnabled(false);
    bot->transform()->SetPosition(moved);
    Frame();
    if (GetParam().agentOffWhileMoved) bot->SetEnabled(true);
    const Vector3 goal{5, 0, 5};
    bot->SetDestination(goal);
    Frame();
    // One frame of walking covers far less than 0.2, while a snap back to the old place would show
    // as 10 units.
    EXPECT_LT(DistXZ(bot->transform()->position(), moved), 0.2f) << "not pulled back to where it was";
    RunFor(6);
    EXPECT_LT(DistXZ(bot->transform()->position(), goal), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavAgentMovedByGameCode,
                         ::testing::Values(MovedCase{"WhileEnabled", false},
                                           MovedCase{"WhileDisabled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentComponents, AgentBeforeTheMeshJoinsWhenItIsBuiltAndSamplingUsesTheLoadedMap) {
    NavHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1, &hit)) << "no map mesh yet";
    NavMeshAgent* bot = Bot({-5, 0, -5}, 0.5f);
    // The call reports false because there is no mesh yet, but the destination has to be
    // remembered: no second request follows Build().
    EXPECT_FALSE(bot->SetDestination({5, 0, 5}));
    EXPECT_FALSE(bot->isOnNavMesh());
    Build();
    RunFor(6);
    EXPECT_TRUE(bot->isOnNavMesh());
    // The limit is the stopping distance of 0.5 plus the 0.06 tolerance used for arrivals.
    EXPECT_LT(DistXZ(bot->transform()->position(), {5, 0, 5}), 0.56f) << "the early request was kept";
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1, 12}, 3, &hit));
    // The point lies 2 units past the floor's edge at z = 10. The nearest mesh point is one agent
    // radius inside that edge, give or take the 0.25 of slack.
    EXPECT_NEAR(hit.position.z, 10 - surface->settings.agentRadius, 0.25f);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 30}, 3, &hit));
}

}  // namespace
