// Agents: walking around obstacles, re-routing when obstacles switch mid-walk, stopping
// distance and path state, direct moves sliding along walls, enabling and disabling, and
// reproducible runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "NavTestSupport.h"

using namespace Engine;
using namespace NavTestSupport;

namespace {

// Leaves out y, so small differences in surface height don't count towards spacing or distance.
float DistXZ(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// One obstacle and one stopping distance for the detour test. The flag decides how the box gets
// into the mesh: as part of the build input, or added to a mesh that is already built.
struct DetourCase {
    const char* name;
    bool dynamic;
    NavBox box;
    float stoppingDistance;
};

class NavDetour : public NavFixture, public ::testing::WithParamInterface<DetourCase> {};

TEST_P(NavDetour, AgentWalksAroundTheObstacleAndStopsWithinItsStoppingDistance) {
    const DetourCase& c = GetParam();
    Floor(20, 20);
    // A static box has to be in the input before Build, while a dynamic one needs the built mesh.
    // The flush comes before the route is requested, so the agent plans with the box already in
    // place.
    if (!c.dynamic) input.AddObstacle(c.box);
    Build();
    if (c.dynamic) {
        ASSERT_TRUE(Mesh().AddObstacle(c.box));
        Mesh().FlushTiles();
    }
    // The straight line between these points crosses z = 0 at x = 0, the middle of the box, so
    // arriving requires a detour.
    const Vector3 from{0.5f, 0, -6}, to{-0.5f, 0, 6};
    NavAgentId id = Walker(from);
    Crowd().SetStoppingDistance(id, c.stoppingDistance);
    ASSERT_TRUE(Crowd().SetDestination(id, to));
    float widest = 0;
    RunUntilArrived(id, 20, [&] {
        Vector3 p = Crowd().GetPosition(id);
        // An ASSERT inside a lambda returns from the lambda only. The failure is recorded, but the
        // walk goes on.
        ASSERT_FALSE(InFootprint(c.box, p)) << p.x << "," << p.z;
        widest = std::max(widest, std::fabs(p.x));
    });
    ASSERT_TRUE(Crowd().HasArrived(id));
    const float left = Vector3::Distance(Crowd().GetPosition(id), to);
    // The window is 0.06 beyond the stopping distance and 0.3 short of it. With a distance of 2
    // the agent must halt between 1.7 and 2.06 from the target; with 0 only the upper bound has an
    // effect.
    EXPECT_LE(left, c.stoppingDistance + 0.06f);
    EXPECT_GE(left, c.stoppingDistance - 0.3f) << "halts at the stopping distance, not at the target";
    // Box sizes are half extents, so the box reaches x = 3. Turned by 30 degrees it still reaches
    // about 2.85, which keeps 2.5 a valid bound for all four cases.
    EXPECT_GT(widest, 2.5f) << "went round the end of the box";
    EXPECT_LE(Crowd().RemainingDistance(id), c.stoppingDistance + 0.06f);
    EXPECT_EQ(Crowd().GetVelocity(id), Vector3{});
    // Halted: it stays put.
    const Vector3 rest = Crowd().GetPosition(id);
    Run(1, {});
    EXPECT_LT(Vector3::Distance(Crowd().GetPosition(id), rest), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavDetour,
    ::testing::Values(DetourCase{"StaticBox", false, {{0, 1, 0}, {3, 1, 0.5f}, 0}, 0.0f},
                      DetourCase{"StaticTurned", false, {{0, 1, 0}, {3, 1, 0.5f}, 25}, 0.5f},
                      DetourCase{"DynamicBox", true, {{0, 1, 0}, {3, 1, 0.5f}, 0}, 0.3f},
                      DetourCase{"DynamicTurned", true, {{0, 1, 0}, {3, 1, 0.5f}, -30}, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class NavCrowdTest : public NavFixture {};

TEST_F(NavCrowdTest, ObstacleSwitchedOnAcrossThePathMakesTheAgentDetour) {
    Floor(20, 20);
    Build();
    const NavBox box{{0, 1, 0}, {3, 1, 0.5f}};
    // Added switched off, so the first route is planned as if the box were not there.
    NavObstacleId door = Mesh().AddObstacle(box, false);
    Mesh().FlushTiles();
    const Vector3 to{0, 0, 7};
    NavAgentId id = Walker({0, 0, -7});
    ASSERT_TRUE(Crowd().SetDestination(id, to));
    // Straight line while the way is open.
    Run(10, [&] { return Crowd().GetPosition(id).z > -3.5f; });
    ASSERT_GT(Crowd().GetPosition(id).z, -3.5f);
    EXPECT_LT(std::fabs(Crowd().GetPosition(id).x), 0.05f);

    // Neither a flush nor a new SetDestination follows. The agent must notice the change and find
    // its new route through the ordinary updates.
    Mesh().SetObstacleEnabled(door, true);
    float widest = 0;
    RunUntilArrived(id, 20, [&] {
        Vector3 p = Crowd().GetPosition(id);
        ASSERT_FALSE(InFootprint(box, p)) << p.x << "," << p.z;
        widest = std::max(widest, std::fabs(p.x));
    });
    EXPECT_TRUE(Crowd().HasArrived(id));
    EXPECT_LE(Vector3::Distance(Crowd().GetPosition(id), to), 0.06f);
    // The box ends at x = 3 and the agent's centre has to pass outside that end.
    EXPECT_GT(widest, 3.0f);
}

TEST_F(NavCrowdTest, ClosedDoorHoldsTheAgentBackAndOpeningItLetsItThrough) {
    Floor(20, 20);
    // A wall across the room with a doorway at x in [-1, 1].
    input.AddObstacle({{-5.5f, 1, 0}, {4.5f, 1, 0.25f}});
    // With half extents of 4.5 around x = 5.5 this part spans 1 to 10, right up to the floor's
    // edge. Together with its mirror image it leaves the doorway as the only way across.
    input.AddObstacle({{5.5f, 1, 0}, {4.5f, 1, 0.25f}});
    Build();
    // At 1.1 to each side the door overlaps both wall parts by 0.1, so no gap remains at the
    // jambs.
    NavObstacleId door = Mesh().AddObstacle({{0, 1, 0}, {1.1f, 1, 0.25f}});
    Mesh().FlushTiles();
    const Vector3 to{2, 0, 6};
    NavAgentId id = Walker({-2, 0, -6});
    ASSERT_TRUE(Crowd().SetDestination(id, to));
    float furthest = -10;
    Run(6, {}, [&] { furthest = std::max(furthest, Crowd().GetPosition(id).z); });
    EXPECT_FALSE(Crowd().HasArrived(id));
    // The goal can't be reached, yet SetDestination succeeded: the agent gets a path to the
    // nearest place it can reach and waits there, not having arrived.
    EXPECT_TRUE(Crowd().IsPathPartial(id));
    // The door's near face is at z = -0.25. The furthest z over all frames is checked, not just
    // the last, so a brief slip through would show too.
    EXPECT_LT(furthest, -0.25f) << "never through the closed door";
    EXPECT_GT(furthest, -1.5f) << "waits at the door";

    Mesh().SetObstacleEnabled(door, false);
    Run(3 * kDt, {});
    // After three frames the new search may be running or already finished, and either state
    // proves the agent reacted. Only a settled path that is still partial fails.
    EXPECT_TRUE(Crowd().PathPending(id) || !Crowd().IsPathPartial(id))
        << "re-plans as soon as the door opens";
    RunUntilArrived(id, 15);
    EXPECT_TRUE(Crowd().HasArrived(id));
    EXPECT_FALSE(Crowd().IsPathPartial(id));
    EXPECT_LE(Vector3::Distance(Crowd().GetPosition(id), to), 0.06f);
}

struct MoveCase {
    const char* name;
    Vector3 step;         // per frame, 60 frames
    // Start plus 60 steps, cut off at the wall. The diagonal would go from (0, -2) to (3, 4), but
    // z ends at -0.9, the wall face at -0.5 less the radius of 0.4, while x still gains its full
    // 3.
    Vector3 expectedEnd;  // approximate
};

// Direct moves slide along walls (a box at z = 0 with its face at z = -0.5) instead of crossing them.
TEST_F(NavCrowdTest, MoveSlidesAlongWallsInsteadOfPassingThrough) {
    Floor(20, 20);
    const NavBox wall{{0, 1, 0}, {6, 1, 0.5f}};
    input.AddObstacle(wall);
    Build();
    // Comes to -0.8, which is 0.1 past where the agent's centre should stop.
    const float faceLimit = -0.5f - 0.4f + 0.1f;  // wall face, agent radius, a little slack
    const std::vector<MoveCase> cases = {
        {"StraightIntoTheWall", {0, 0, 0.1f}, {0, 0, -0.9f}},
        {"DiagonalSlidesSideways", {0.05f, 0, 0.1f}, {3, 0, -0.9f}},
        {"AwayFromTheWall", {-0.05f, 0, -0.05f}, {-3, 0, -5}},
        {"OneBigStepStillStops", {0, 0, 0}, {0, 0, -0.9f}},
    };
    for (NavAgentControl control : {NavAgentControl::Direct, NavAgentControl::Crowd})
        for (const MoveCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (control == NavAgentControl::Direct ? " direct" : " crowd"));
            NavAgentId id = Walker({0, 0, -2}, control);
            // A zero step marks the case that makes one single move of 10 instead. From z = -2 it
            // would end at 8, beyond the wall, so checking the end point alone is not enough: the
            // move itself has to be stopped on the way.
            if (c.step == Vector3{}) {
                ASSERT_TRUE(Crowd().Move(id, {0, 0, 10}));
            } else {
                for (int i = 0; i < 60; ++i) {
                    ASSERT_TRUE(Crowd().Move(id, c.step));
                    Vector3 p = Crowd().GetPosition(id);
                    // Checked before the world updates, so the position comes from Move itself and
                    // not from a later correction.
                    ASSERT_LE(p.z, faceLimit);
                    ASSERT_FALSE(InFootprint(wall, p, 0.3f));
                    world.Update(kDt);
                }
            }
            Vector3 end = Crowd().GetPosition(id);
            EXPECT_NEAR(end.x, c.expectedEnd.x, 0.15f);
            EXPECT_NEAR(end.z, c.expectedEnd.z, 0.15f);
            EXPECT_NEAR(end.y, 0, 0.05f);
            // Each case starts at the same spot, so the agent has to go before the next one is
            // placed there.
            Crowd().RemoveAgent(id);
        }
}

TEST_F(NavCrowdTest, DirectAgentReportsItsMotionAndIsNotPushedButAvoided) {
    Floor(20, 20);
    Build();
    NavAgentId player = Walker({0, 0, 0}, NavAgentControl::Direct);
    EXPECT_FALSE(Crowd().SetDestination(player, {5, 0, 5})) << "direct agents do not pathfind";
    Crowd().Move(player, {0.05f, 0, 0});
    world.Update(kDt);
    // A step of 0.05 in one frame of 1/60 second is a speed of 3. The velocity is derived from the
    // distance moved, and the next update without a move brings it back to zero.
    EXPECT_NEAR(Crowd().GetVelocity(player).x, 3.0f, 1e-3f);
    world.Update(kDt);
    EXPECT_EQ(Crowd().GetVelocity(player), Vector3{}) << "no move, no velocity";

    const Vector3 stand = Crowd().GetPosition(player);
    // The bot's straight line passes 0.1 from the player's centre, so it has to swerve to keep its
    // distance.
    NavAgentId bot = Walker({0.1f, 0, -6});
    ASSERT_TRUE(Crowd().SetDestination(bot, {0.1f, 0, 6}));
    float closest = 100;
    RunUntilArrived(bot, 15, [&] {
        closest = std::min(closest, DistXZ(Crowd().GetPosition(bot), Crowd().GetPosition(player)));
        // Exact equality on purpose: even a tiny push on the player is a failure.
        ASSERT_EQ(Crowd().GetPosition(player), stand);
    });
    EXPECT_TRUE(Crowd().HasArrived(bot));
    EXPECT_GT(closest, 0.7f) << "the bot went round the player (two radii are 0.8)";
}

// The crowd resolves overlaps by pushing both agents apart; a direct agent must stay where game
// code moved it, so the player shoulders bots aside and is never shoved back.
TEST_F(NavCrowdTest, DirectAgentPushesIdleAgentsAsideAndIsNeverPushedBack) {
    Floor(2, 20);  // about 0.8 walkable across: no room to step aside
    Build();
    NavAgentId player = Walker({0, 0, -6}, NavAgentControl::Direct);
    NavAgentId bot = Walker({0, 0, -4});
    for (int i = 0; i < 60; ++i) {
        // Sixty steps of 0.05 take the player from z = -6 to -3. The bot starts 2 ahead and
        // contact comes at two radii, 0.8, so the player shoves it for roughly the last 1.8.
        ASSERT_TRUE(Crowd().Move(player, {0, 0, 0.05f}));
        const Vector3 moved = Crowd().GetPosition(player);
        world.Update(kDt);
        // Move sets the position and the update must leave it alone. Comparing around the update
        // separates a push by the crowd from the player's own step.
        ASSERT_EQ(Crowd().GetPosition(player), moved) << "frame " << i;
        ASSERT_GT(Crowd().GetPosition(bot).z, moved.z + 0.5f) << "frame " << i;
    }
    EXPECT_NEAR(Crowd().GetPosition(player).z, -3.0f, 0.01f);
}

// Customers leave by one exit point and vanish once within reach of it, one after another; like
// every bot they send their destination again each frame. If the crowd lets them hold each
// other off the point, they circle it for good.
TEST_F(NavCrowdTest, AgentsSharingAGoalReachItInTurn) {
    Floor(20, 20);
    Build();
    struct Case {
        const char* name;
        Vector3 goal;
    };
    for (const Case& c : {Case{"open floor", {0, 0, 0}}, Case{"by the edge", {0, 0, 9.4f}}}) {
        SCOPED_TRACE(c.name);
        std::vector<NavAgentId> walkers;
        for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
            NavAgentId id = Walker({x, 0, c.goal.z - 5});
            Crowd().SetStoppingDistance(id, 0.3f);
            ASSERT_TRUE(Crowd().SetDestination(id, c.goal));
            walkers.push_back(id);
        }
        // This is 0.19, or a distance of about 0.44. It lies beyond the stopping distance of 0.3,
        // so an agent that halts where it was told to counts as having reached the goal.
        const float reach = 0.3f * 0.3f + 0.1f;  // a bot's reach test, squared
        Run(
            20, [&] { return walkers.empty(); },
            [&] {
                // Drops the agent from the crowd and from the list in the same step, so the loop
                // below sends destinations only to agents that still exist.
                std::erase_if(walkers, [&](NavAgentId id) {
                    Vector3 to = Crowd().GetPosition(id) - c.goal;
                    if (to.x * to.x + to.z * to.z >= reach) return false;
                    Crowd().RemoveAgent(id);
                    return true;
                });
                for (NavAgentId id : walkers) Crowd().SetDestination(id, c.goal);
            });
        EXPECT_TRUE(walkers.empty()) << walkers.size() << " of 4 never reached the goal";
        // Clears away agents that did not make it, so they can't get in the way of the next case.
        for (NavAgentId id : walkers) Crowd().RemoveAgent(id);
    }
}

// Bots send their destination every frame. Pushed off its spot after arriving, an agent asked
// again walks back; a new point is a new search.
TEST_F(NavCrowdTest, ArrivedAgentPushedOffWalksBackAndANewPointIsANewSearch) {
    Floor(20, 20);
    Build();
    const Vector3 goal{0, 0, 5};
    NavAgentId id = Walker({0, 0, -5});
    Crowd().SetStoppingDistance(id, 0.3f);
    ASSERT_TRUE(Crowd().SetDestination(id, goal));
    RunUntilArrived(id, 10);
    ASSERT_TRUE(Crowd().HasArrived(id));
    // Stands in for a push: it puts the agent 2 to the side of its goal, well outside the stopping
    // distance.
    ASSERT_TRUE(Crowd().Move(id, {2, 0, 0}));
    const std::uint64_t searches = Crowd().PathRequests();
    ASSERT_TRUE(Crowd().SetDestination(id, goal));
    // The goal is unchanged, but the agent is no longer there, so the request must start exactly
    // one search and clear the arrived state.
    EXPECT_EQ(Crowd().PathRequests(), searches + 1);
    EXPECT_FALSE(Crowd().HasArrived(id));
    RunUntilArrived(id, 5, [&] { Crowd().SetDestination(id, goal); });
    // The stopping distance of 0.3 plus the usual slack of 0.06.
    EXPECT_LE(DistXZ(Crowd().GetPosition(id), goal), 0.36f);
    const std::uint64_t before = Crowd().PathRequests();
    ASSERT_TRUE(Crowd().SetDestination(id, {0, 0, -5}));
    EXPECT_EQ(Crowd().PathRequests(), before + 1);
}

// Avoidance is sampled only by walking agents with another agent within their query range; the
// rest steer straight along their corridor. Agents that do meet still pass without overlapping.
TEST_F(NavCrowdTest, OnlyAgentsWithSomeoneNearSampleAvoidance) {
    Floor(30, 30);
    Build();
    struct Trip {
        Vector3 from, to;
    };
    struct Case {
        const char* name;
        // Equal end points are the marker for an agent that just stands, which gets no destination
        // below.
        std::vector<Trip> trips;  // from == to: standing, no destination
        int mostAvoiding;         // at most this many at once
        // Guards against a count that stays at zero: in the head-on case both agents must be
        // sampling avoidance at the same moment at least once.
        int leastPeak;            // and at least this many at some point
    };
    const std::vector<Case> cases = {
        {"lone walker", {{{-10, 0, 0}, {10, 0, 0}}}, 0, 0},
        {"walkers far apart", {{{-10, 0, -6}, {10, 0, -6}}, {{-10, 0, 6}, {10, 0, 6}}}, 0, 0},
        {"standing side by side", {{{0, 0, 0}, {0, 0, 0}}, {{0.9f, 0, 0}, {0.9f, 0, 0}}}, 0, 0},
        {"head on", {{{-10, 0, 0}, {10, 0, 0}}, {{10, 0, 0.1f}, {-10, 0, 0.1f}}}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NavAgentId> ids;
        for (const Trip& t : c.trips) {
            ids.push_back(Walker(t.from));
            if (!(t.from == t.to)) ASSERT_TRUE(Crowd().SetDestination(ids.back(), t.to));
        }
        int most = 0;
        // Stays infinite when there is just one agent, and for that case the spacing check is
        // skipped.
        float closest = std::numeric_limits<float>::infinity();
        // The longest trip is 20, about 5.7 seconds at a speed of 3.5, so 8 seconds let each
        // walker arrive.
        Run(8, {}, [&] {
            most = std::max(most, Crowd().AvoidingAgents());
            for (size_t i = 1; i < ids.size(); ++i)
                closest = std::min(closest, DistXZ(Crowd().GetPosition(ids[0]), Crowd().GetPosition(ids[i])));
        });
        EXPECT_LE(most, c.mostAvoiding);
        EXPECT_GE(most, c.leastPeak);
        if (ids.size() > 1) EXPECT_GT(closest, 0.7f) << "two radii are 0.8";
        for (size_t i = 0; i < c.trips.size(); ++i)
            if (!(c.trips[i].from == c.trips[i].to)) EXPECT_TRUE(Crowd().HasArrived(ids[i])) << i;
        for (NavAgentId id : ids) Crowd().RemoveAgent(id);
    }
}

TEST_F(NavCrowdTest, DisabledAgentsNeitherMoveNorBlock) {
    Floor(20, 20);
    Build();
    // The enabled pass is the control: on the same route a standing agent forces a swerve of more
    // than 0.3. That shows the straight walk in the disabled pass is due to disabling and not to
    // the layout.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        NavAgentId standing = Walker({0, 0, 0});
        NavAgentId walker = Walker({0, 0, -6});
        if (!enabled) {
            ASSERT_TRUE(Crowd().SetDestination(standing, {5, 0, 5}));  // dropped on disable
        }
        ASSERT_TRUE(Crowd().SetEnabled(standing, enabled));
        EXPECT_EQ(Crowd().IsEnabled(standing), enabled);
        ASSERT_TRUE(Crowd().SetDestination(walker, {0, 0, 6}));
        float sideways = 0;
        RunUntilArrived(walker, 15,
                        [&] { sideways = std::max(sideways, std::fabs(Crowd().GetPosition(walker).x)); });
        EXPECT_TRUE(Crowd().HasArrived(walker));
        if (enabled) {
            EXPECT_GT(sideways, 0.3f);
        } else {
            EXPECT_LT(sideways, 0.05f) << "walked straight through the disabled agent's spot";
            // The agent's own y is filled in, so the exact comparison covers x and z only.
            EXPECT_EQ(Crowd().GetPosition(standing), (Vector3{0, Crowd().GetPosition(standing).y, 0}));
            EXPECT_EQ(Crowd().GetVelocity(standing), Vector3{});
            EXPECT_FALSE(Crowd().SetDestination(standing, {5, 0, 5}));
            EXPECT_FALSE(Crowd().Move(standing, {1, 0, 0}));
            // Back on: where it was, with no destination.
            ASSERT_TRUE(Crowd().SetEnabled(standing, true));
            EXPECT_LT(DistXZ(Crowd().GetPosition(standing), {0, 0, 0}), 1e-3f);
            EXPECT_FALSE(Crowd().HasPath(standing));
        }
        Crowd().RemoveAgent(standing);
        Crowd().RemoveAgent(walker);
    }
}

TEST_F(NavCrowdTest, PathStateFollowsRequestsStopsAndResets) {
    Floor(30, 30);
    input.AddObstacle({{0, 1, 0}, {8, 1, 0.5f}});
    Build();
    NavAgentId id = Walker({0, 0, -8});
    EXPECT_FALSE(Crowd().HasPath(id));
    EXPECT_EQ(Crowd().RemainingDistance(id), 0.0f);
    ASSERT_TRUE(Crowd().SetDestination(id, {0, 0, 8}));
    // A request is answered later, not within the call. Until then the path is pending and the
    // remaining distance is infinite, so code that compares it with a small threshold won't take
    // the agent for arrived.
    EXPECT_TRUE(Crowd().PathPending(id));
    EXPECT_EQ(Crowd().RemainingDistance(id), std::numeric_limits<float>::infinity());
    Run(2, [&] { return !Crowd().PathPending(id); });
    ASSERT_TRUE(Crowd().HasPath(id));
    EXPECT_FALSE(Crowd().IsPathPartial(id));
    // Round the end of the wall: longer than the straight 16.
    const float first = Crowd().RemainingDistance(id);
    // The wall reaches x = 8 and the agent's radius adds 0.4. Two legs of about 11 and 1.8 along
    // the end of the wall make roughly 23.8, which the two bounds enclose.
    EXPECT_GT(first, 20.0f);
    EXPECT_LT(first, 26.0f);
    Run(0.5f, {});
    EXPECT_LT(Crowd().RemainingDistance(id), first - 1.0f);

    // Stopping is a pause: the agent holds its place but keeps its path, and clearing the flag
    // lets it walk on without a new request. ResetPath further down drops the path for good.
    ASSERT_TRUE(Crowd().SetStopped(id, true));
    EXPECT_TRUE(Crowd().IsStopped(id));
    const Vector3 held = Crowd().GetPosition(id);
    Run(1, {});
    EXPECT_LT(DistXZ(Crowd().GetPosition(id), held), 1e-3f);
    EXPECT_TRUE(Crowd().HasPath(id)) << "stopping keeps the path";
    Crowd().SetStopped(id, false);
    Run(0.5f, {});
    EXPECT_GT(DistXZ(Crowd().GetPosition(id), held), 0.5f);

    ASSERT_TRUE(Crowd().ResetPath(id));
    EXPECT_FALSE(Crowd().HasPath(id));
    EXPECT_FALSE(Crowd().PathPending(id));
    EXPECT_EQ(Crowd().RemainingDistance(id), 0.0f);
    const Vector3 dropped = Crowd().GetPosition(id);
    Run(1, {});
    EXPECT_LT(DistXZ(Crowd().GetPosition(id), dropped), 1e-3f);

    // Far from any mesh: refused.
    EXPECT_FALSE(Crowd().SetDestination(id, {100, 0, 0}));
    EXPECT_FALSE(Crowd().HasPath(id));
}

// The crowd steps at its own rate; between steps a walker still moves every frame, at its speed,
// and the walk ends in the same place whatever the rate.
TEST_F(NavCrowdTest, WalkersMoveEveryFrameWhateverTheCrowdRate) {
    Floor(30, 10);
    for (float interval : {0.0f, 1.0f / 30, 1.0f / 20}) {
        SCOPED_TRACE(interval);
        settings.crowdStepInterval = interval;
        // The floor is given once and built anew for each interval. A rebuild drops the agents, so
        // none has to be removed between passes.
        Build();
        NavAgentId id = Walker({-12, 0, 0});
        ASSERT_TRUE(Crowd().SetDestination(id, {12, 0, 0}));
        Run(1, {});  // up to speed
        Vector3 last = Crowd().GetPosition(id);
        for (int i = 0; i < 60; ++i) {
            world.Update(kDt);
            const float step = DistXZ(Crowd().GetPosition(id), last);
            // One frame at 3.5 is about 0.058, and 20 percent either way is allowed. If the walker
            // moved only on crowd steps, at 20 steps a second it would stand still in two frames
            // out of three and fail here.
            ASSERT_GT(step, 3.5f * kDt * 0.8f) << "frame " << i;
            ASSERT_LT(step, 3.5f * kDt * 1.2f) << "frame " << i;
            last = Crowd().GetPosition(id);
        }
        RunUntilArrived(id, 10);
        EXPECT_TRUE(Crowd().HasArrived(id));
        EXPECT_LT(DistXZ(Crowd().GetPosition(id), {12, 0, 0}), 0.06f);
    }
}

TEST_F(NavCrowdTest, SpeedCapsTheWalkAndCanChangeMidWay) {
    Floor(40, 10);
    Build();
    NavAgentId id = Walker({-18, 0, 0});
    ASSERT_TRUE(Crowd().SetDestination(id, {18, 0, 0}));
    // The three speeds for 1.5 seconds each cover about 10 of the 36 units, so the agent is still
    // far from its goal and does not slow down for arrival.
    for (float speed : {3.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        ASSERT_TRUE(Crowd().SetSpeed(id, speed));
        EXPECT_EQ(Crowd().GetSpeed(id), speed);
        Run(1.0f, {});  // speeding up or slowing down at the agent's acceleration
        float fastest = 0;
        // The peak is taken only after the second given for changing speed, or the old, higher
        // speed would count against the new limit.
        Run(0.5f, {}, [&] { fastest = std::max(fastest, Crowd().GetVelocity(id).magnitude()); });
        EXPECT_LE(fastest, speed + 1e-3f);
        EXPECT_NEAR(Crowd().GetVelocity(id).magnitude(), speed, 0.05f) << "cruising at the new speed";
    }
    EXPECT_FALSE(Crowd().SetSpeed(id, -1));
}

TEST_F(NavCrowdTest, WarpPlacesOnTheMeshAndDropsTheDestination) {
    Floor(20, 20);
    const NavBox box{{0, 1, 0}, {1, 1, 1}};
    input.AddObstacle(box);
    Build();
    NavAgentId id = Walker({-5, 0, -5});
    Crowd().SetDestination(id, {5, 0, 5});
    Run(0.5f, {});
    // The requested height is 0.5, but the agent ends at y = 0: a warp puts it on the surface of
    // the mesh.
    ASSERT_TRUE(Crowd().Warp(id, {5, 0.5f, -5}));
    EXPECT_LT(Vector3::Distance(Crowd().GetPosition(id), {5, 0, -5}), 0.05f);
    EXPECT_FALSE(Crowd().HasPath(id));
    // If the old destination had survived the warp, the agent would have walked off within this
    // half second.
    Run(0.5f, {});
    EXPECT_LT(Vector3::Distance(Crowd().GetPosition(id), {5, 0, -5}), 0.05f);
    // Into the box: put beside it.
    ASSERT_TRUE(Crowd().Warp(id, {0, 0, 0.6f}));
    // The margin of 0.3 asks for more than being outside the box: the centre has to keep most of
    // the agent's radius away from it.
    EXPECT_FALSE(InFootprint(box, Crowd().GetPosition(id), 0.3f));
    EXPECT_FALSE(Crowd().Warp(id, {50, 0, 0}));
}

TEST_F(NavCrowdTest, AgentIdsCapacityAndBadValues) {
    Floor(60, 60);
    settings.maxAgents = 128;
    Build();
    EXPECT_FALSE(Crowd().AddAgent({100, 0, 0}, 0.4f, 2, 3, 8)) << "no mesh there";
    EXPECT_FALSE(Crowd().AddAgent({0, 0, 0}, -1, 2, 3, 8));
    EXPECT_FALSE(Crowd().AddAgent({0, 0, 0}, 0.4f, 2, NAN, 8));
    std::vector<NavAgentId> ids;
    for (int i = 0; i < settings.maxAgents; ++i) {
        // Lays the agents out in rows of 12, 4 apart, from -25 up. The last, number 127, stands at
        // x = 3, z = 15, so all fit on the floor with no overlap.
        NavAgentId id = Crowd().AddAgent(
            {-25.0f + 4.0f * static_cast<float>(i % 12), 0, -25.0f + 4.0f * static_cast<float>(i / 12)}, 0.4f,
            2, 3, 8);
        ASSERT_TRUE(id) << i;
        ids.push_back(id);
    }
    EXPECT_EQ(Crowd().AgentCount(), settings.maxAgents);
    EXPECT_FALSE(Crowd().AddAgent({0, 0, 0}, 0.4f, 2, 3, 8)) << "crowd full";
    // Disabling frees a place in the crowd; the disabled agent cannot come back while it is taken.
    ASSERT_TRUE(Crowd().SetEnabled(ids[0], false));
    NavAgentId extra = Crowd().AddAgent({0, 0, 0}, 0.4f, 2, 3, 8);
    EXPECT_TRUE(extra);
    // The place given up by the disabled agent now belongs to the extra one, so enabling fails
    // until that one is removed.
    EXPECT_FALSE(Crowd().SetEnabled(ids[0], true));
    ASSERT_TRUE(Crowd().RemoveAgent(extra));
    EXPECT_TRUE(Crowd().SetEnabled(ids[0], true));
    // Stale ids stop resolving and are not handed out again.
    EXPECT_FALSE(Crowd().IsValid(extra));
    EXPECT_FALSE(Crowd().SetDestination(extra, {0, 0, 1}));
    EXPECT_FALSE(Crowd().RemoveAgent(extra));
    ASSERT_TRUE(Crowd().RemoveAgent(ids[5]));
    NavAgentId reused = Crowd().AddAgent({0, 0, 0}, 0.4f, 2, 3, 8);
    EXPECT_TRUE(reused);
    EXPECT_NE(reused, extra);
    // An id stays distinct even when its place is taken again, so code that holds an old id can't
    // end up steering a different agent.
    EXPECT_NE(reused, ids[5]);
    // A rebuild drops every agent.
    Build();
    EXPECT_FALSE(Crowd().IsValid(ids[1]));
    EXPECT_EQ(Crowd().AgentCount(), 0);
}

// Several agents crossing with obstacles switching: two runs of the same calls agree exactly.
TEST_F(NavCrowdTest, SameCallsGiveTheSameRun) {
    auto runOnce = [](std::vector<Vector3>& out) {
        // The world lives inside the lambda, so the second run starts from nothing and shares no
        // state with the first.
        NavWorld w;
        NavMeshBuildInput in;
        in.AddFloorRect({0, 0, 0}, {30, 30});
        for (int i = 0; i < 4; ++i)
            in.AddObstacle({{-9.0f + 6.0f * static_cast<float>(i), 1, 0},
                            {1.5f, 1, 0.4f},
                            15.0f * static_cast<float>(i)});
        // A failure here leaves only the lambda, with no positions stored. The size check after
        // both runs then stops the test, where two empty lists would compare equal.
        ASSERT_TRUE(w.Build(in));
        NavObstacleId gate = w.Mesh().AddObstacle({{0, 1, 5}, {4, 1, 0.3f}}, false);
        std::vector<NavAgentId> ids;
        for (int i = 0; i < 8; ++i) {
            ids.push_back(
                w.Crowd().AddAgent({-10.0f + 3.0f * static_cast<float>(i), 0, -10}, 0.4f, 2, 3.5f, 8));
            // Goals mirror the starts in x: the first agent goes from -10 to 10, the last from 11
            // to -11. Their routes cross, which brings avoidance into the comparison.
            w.Crowd().SetDestination(ids.back(), {10.0f - 3.0f * static_cast<float>(i), 0, 10});
        }
        for (int f = 0; f < 600; ++f) {
            // The gate is closed from 2 to 6 seconds of a 10 second run, so both switches are
            // meant to fall while agents are under way.
            if (f == 120) w.Mesh().SetObstacleEnabled(gate, true);
            if (f == 360) w.Mesh().SetObstacleEnabled(gate, false);
            w.Update(kDt);
        }
        for (NavAgentId id : ids) out.push_back(w.Crowd().GetPosition(id));
    };
    std::vector<Vector3> a, b;
    runOnce(a);
    runOnce(b);
    ASSERT_EQ(a.size(), 8u);
    // Exact comparison of the positions, with no tolerance: the smallest difference in order or
    // arithmetic between the runs counts.
    EXPECT_EQ(a, b);
    EXPECT_GT(Vector3::Distance(a[0], {-10, 0, -10}), 5.0f) << "they did walk";
}

}  // namespace
