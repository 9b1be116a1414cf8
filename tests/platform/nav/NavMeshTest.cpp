// The mesh: building from floor and boxes, build errors, nearest-point sampling, and obstacles
// (static and switched at run time) cutting the right footprint out of the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NavTestSupport.h"

using namespace Engine;
using namespace NavTestSupport;

namespace {

// Builds navigation worlds directly from floors and boxes, without game objects, and judges the
// result mostly by sampling points. The tests fill an input and settings, call Build(), and then
// query the world or change obstacles on its mesh. Static boxes must be in the input before the
// build, whereas run-time obstacles come after it and take effect only once their tiles are
// rebuilt by FlushTiles() or UpdateTiles(). The error cases use a world of their own, and the
// other tests share the fixture's world, input and settings.
struct BadBuild {
    const char* name;
    std::function<void(NavMeshBuildInput&, NavSettings&)> setup;
    const char* message;  // part of the error
};

class NavBuildErrors : public ::testing::TestWithParam<BadBuild> {};

TEST_P(NavBuildErrors, FailCleanlyWithAMessageAndLeaveAnEmptyWorld) {
    NavWorld world;
    NavMeshBuildInput input;
    NavSettings settings;
    // Each case starts from an empty input and default settings, so whatever it adds here is the
    // sole cause of the error.
    GetParam().setup(input, settings);
    EXPECT_FALSE(world.Build(input, settings));
    // Matching part of the text proves that the build failed for the intended reason and not for
    // some other one.
    EXPECT_NE(world.LastError().find(GetParam().message), std::string::npos) << world.LastError();
    EXPECT_FALSE(world.IsBuilt());
    // Everything still answers, with "nothing here".
    NavHit hit;
    EXPECT_FALSE(world.SamplePosition({0, 0, 0}, 100, &hit));
    EXPECT_FALSE(world.Crowd().AddAgent({0, 0, 0}, 0.4f, 2, 3, 8));
    EXPECT_FALSE(world.Mesh().AddObstacle({{0, 0, 0}, {1, 1, 1}}));
    // There is nothing to check afterwards: the test passes if updating a world that was never
    // built simply returns.
    world.Update(kDt);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavBuildErrors,
    ::testing::Values(BadBuild{"EmptyFloor", [](NavMeshBuildInput&, NavSettings&) {}, "no walkable floor"},
                      BadBuild{"OnlyObstacles",
                               [](NavMeshBuildInput& in, NavSettings&) {
                                   // A box adds no floor of its own, so this input must fail in
                                   // the same way as an empty one.
                                   in.AddObstacle({{0, 1, 0}, {1, 1, 1}});
                               },
                               "no walkable floor"},
                      BadBuild{"IndexOutOfRange",
                               [](NavMeshBuildInput& in, NavSettings&) {
                                   // With two vertices the valid indices are 0 and 1, so 2 is the
                                   // first one out of range.
                                   in.AddFloorMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
                               },
                               "uses vertex 2"},
                      BadBuild{"NotFinite",
                               [](NavMeshBuildInput& in, NavSettings&) {
                                   in.AddFloorTriangle({0, 0, 0}, {NAN, 0, 0}, {0, 0, 1});
                               },
                               "not a finite point"},
                      BadBuild{"WallsOnly",
                               [](NavMeshBuildInput& in, NavSettings&) {
                                   // All three corners have z = 0, so the triangle stands upright
                                   // and the slope limit rejects it.
                                   in.AddFloorTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});  // vertical
                               },
                               "steeper than"},
                      BadBuild{"NarrowerThanAnAgent",
                               [](NavMeshBuildInput& in, NavSettings&) {
                                   // The mesh keeps 0.4 clear of each edge, so a strip needs more
                                   // than 0.8 of width and this one has 0.5.
                                   in.AddFloorRect({0, 0, 0}, {0.5f, 10});
                               },
                               "nothing walkable remains"},
                      BadBuild{"CoveredByAnObstacle",
                               [](NavMeshBuildInput& in, NavSettings&) {
                                   in.AddFloorRect({0, 0, 0}, {4, 4});
                                   // The box spans -3 to 3 while the floor ends at 2, so no part
                                   // of the floor is left.
                                   in.AddObstacle({{0, 1, 0}, {3, 1, 3}});
                               },
                               "nothing walkable remains"},
                      BadBuild{"NegativeObstacle",
                               [](NavMeshBuildInput& in, NavSettings&) {
                                   in.AddFloorRect({0, 0, 0}, {4, 4});
                                   in.AddObstacle({{0, 1, 0}, {-1, 1, 1}});
                               },
                               "negative size"},
                      BadBuild{"BadSettings",
                               [](NavMeshBuildInput& in, NavSettings& s) {
                                   in.AddFloorRect({0, 0, 0}, {4, 4});
                                   s.cellSize = 0;
                               },
                               "cell size"}),
    [](const auto& info) { return std::string(info.param.name); });

class NavMeshTest : public NavFixture {};

float DistanceToOrigin(Vector3 p) {
    return std::hypot(p.x, p.z);
}

TEST_F(NavMeshTest, RebuildingAfterAFailureWorks) {
    // The input is still empty, which makes this first build fail. The second one reuses the same
    // world, so the old error text must be cleared.
    EXPECT_FALSE(world.Build(input, settings));
    Floor();
    Build();
    EXPECT_TRUE(world.LastError().empty());
    EXPECT_GT(Mesh().PolygonCount(), 0);
}

struct SampleCase {
    const char* name;
    Vector3 point;
    float radius;
    bool hit;
    Vector3 expected;  // when hit
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestMeshPointWithinTheRadius) {
    Floor(10, 10);
    input.AddObstacle({{0, 1, 0}, {1, 1, 1}});
    Build();
    // Walkable: |x|,|z| <= 5 - 0.4 and outside the box grown by 0.4.
    const std::vector<SampleCase> cases = {
        {"OnTheFloor", {3, 0, 3}, 0.1f, true, {3, 0, 3}},
        {"AboveTheFloor", {3, 0.8f, -3}, 1.0f, true, {3, 0, -3}},
        {"TooFarAbove", {3, 3, 3}, 1.0f, false, {}},
        {"BesideTheFloor", {5.5f, 0, 2}, 1.5f, true, {4.6f, 0, 2}},
        {"FarOutside", {15, 0, 0}, 5, false, {}},
        {"InsideTheBoxSmallRadius", {0, 0, 0.5f}, 0.5f, false, {}},
        {"InsideTheBoxLargeRadius", {0, 0, 0.5f}, 2.0f, true, {0, 0, 1.4f}},
    };
    // The expected points follow from the 0.4 radius: the floor's edge moves in from 5 to 4.6 and
    // the box's face out from 1 to 1.4. From z = 0.5 inside the box the nearest mesh point is
    // therefore 0.9 away, which a radius of 2 reaches and one of 0.5 does not.
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavHit hit;
        ASSERT_EQ(world.SamplePosition(c.point, c.radius, &hit), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.05f);  // agents stand on the floor, not above it
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f);
        // The distance is measured in three dimensions, so a point 0.8 above open floor reports
        // about 0.8 and not 0.
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.point), 1e-4f);
        EXPECT_LE(hit.distance, c.radius);
    }
}

TEST_F(NavMeshTest, FloorsAtOtherHeightsAreSampledOnTheirSurface) {
    input.AddFloorRect({0, 2.5f, 0}, {8, 8});
    // The second floor is turned by 30 degrees, so its corners reach about 5.5 from its centre and
    // it begins near x = 14.5.
    input.AddFloorRect({20, -1.0f, 0}, {8, 8}, 30);
    Build();
    NavHit hit;
    ASSERT_TRUE(world.SamplePosition({1, 3, 1}, 1, &hit));
    EXPECT_NEAR(hit.position.y, 2.5f, 0.11f);
    ASSERT_TRUE(world.SamplePosition({20, 0, 1}, 1.5f, &hit));
    EXPECT_NEAR(hit.position.y, -1.0f, 0.11f);
    // The first floor ends at x = 4, so x = 10 is more than 4 units from either floor and a radius
    // of 1 finds nothing.
    EXPECT_FALSE(world.SamplePosition({10, 0, 0}, 1, &hit));  // the gap between them
}

struct FootprintCase {
    const char* name;
    bool dynamic;
    NavBox box;
};

class NavFootprint : public NavFixture, public ::testing::WithParamInterface<FootprintCase> {};

// Points inside the box are never on the mesh; points clear of it by more than the agent radius
// (plus a cell of slack) are. The rotation comes from the engine's Quaternion, so a mesh turned
// the wrong way round fails here.
TEST_P(NavFootprint, ObstacleCutsItsFootprintPlusTheAgentRadius) {
    const FootprintCase& c = GetParam();
    // The floor reaches 12 each way and its mesh 11.6. The longest wall ends at x = 9.3, so the
    // outside probes, 0.85 further on, still land on walkable ground.
    Floor(24, 24);
    if (!c.dynamic) input.AddObstacle(c.box);
    Build();
    // Run-time obstacles need a built mesh, and the flush brings every affected tile up to date
    // before the sampling starts.
    if (c.dynamic) {
        ASSERT_TRUE(Mesh().AddObstacle(c.box));
        Mesh().FlushTiles();
        ASSERT_TRUE(Mesh().IsUpToDate());
    }
    const NavBox& b = c.box;
    const float hx = b.halfExtents.x, hz = b.halfExtents.z;
    NavHit hit;
    // The fractions stay below 1 so that the probes lie strictly inside: for a half length of 3
    // the outermost is at 2.85.
    for (float fx : {-0.95f, -0.5f, 0.0f, 0.5f, 0.95f})
        for (float fz : {-0.9f, 0.0f, 0.9f}) {
            Vector3 p = BoxPoint(b, fx * hx, fz * hz);
            EXPECT_FALSE(world.SamplePosition(p, 0.05f, &hit)) << "inside at " << fx << "," << fz;
        }
    // With a radius of 0.4 this is 0.85 beyond the face, so a half length of 3 is probed at 3.85.
    const float clear = settings.agentRadius + 0.45f;
    for (Vector3 local : {Vector3{hx + clear, 0, 0}, Vector3{-hx - clear, 0, 0.5f * hz},
                          Vector3{0, 0, hz + clear}, Vector3{0.5f * hx, 0, -hz - clear}}) {
        Vector3 p = BoxPoint(b, local.x, local.z);
        EXPECT_TRUE(world.SamplePosition(p, 0.05f, &hit)) << "outside at " << local.x << "," << local.z;
    }
    // Agents keep their radius clear of every face: just outside the box is still off the mesh.
    const float near = settings.agentRadius * 0.5f;
    for (Vector3 local : {Vector3{hx + near, 0, 0}, Vector3{-hx - near, 0, 0}, Vector3{0, 0, hz + near},
                          Vector3{0, 0, -hz - near}}) {
        Vector3 p = BoxPoint(b, local.x, local.z);
        EXPECT_FALSE(world.SamplePosition(p, 0.05f, &hit)) << "too close at " << local.x << "," << local.z;
    }
    // Nothing ever samples to a point within the box, even from its middle with a large radius.
    ASSERT_TRUE(world.SamplePosition(b.center, 6, &hit));
    // Only half the radius is demanded here, which leaves room for the mesh edge to be rounded to
    // cells.
    EXPECT_FALSE(InFootprint(b, hit.position, settings.agentRadius * 0.5f));
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavFootprint,
    ::testing::Values(FootprintCase{"Static", false, {{0, 1, 0}, {3, 1, 0.6f}, 0}},
                      FootprintCase{"StaticQuarterTurn", false, {{1, 1, -2}, {3, 1, 0.6f}, 90}},
                      FootprintCase{"StaticTurned", false, {{0, 1, 0}, {3, 1, 0.6f}, 30}},
                      FootprintCase{"Dynamic", true, {{0, 1, 0}, {3, 1, 0.6f}, 0}},
                      FootprintCase{"DynamicQuarterTurn", true, {{1, 1, -2}, {3, 1, 0.6f}, -90}},
                      FootprintCase{"DynamicTurned", true, {{0, 1, 0}, {3, 1, 0.6f}, 30}},
                      // Longer than a tile: cut into pieces that must not leave gaps.
                      FootprintCase{"DynamicLongWall", true, {{0.3f, 1, 1}, {9, 1, 0.3f}, 0}},
                      FootprintCase{"DynamicLongTurnedWall", true, {{0, 1, 0}, {8, 1, 0.3f}, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, ObstaclesSwitchOnAndOffAndAreRemoved) {
    Floor(12, 12);
    Build();
    const Vector3 inside{0, 0, 0};
    NavHit hit;
    // The lambda samples anew at each call, so it shows the mesh as it is at that moment and not
    // the requested obstacle state.
    auto blocked = [&] { return !world.SamplePosition(inside, 0.05f, &hit); };

    NavObstacleId id = Mesh().AddObstacle({{0, 1, 0}, {1, 1, 1}}, false);
    ASSERT_TRUE(id);
    Mesh().FlushTiles();
    EXPECT_FALSE(blocked()) << "added disabled";

    ASSERT_TRUE(Mesh().SetObstacleEnabled(id, true));
    // Enabling only queues the work: the tiles count as out of date until the flush below.
    EXPECT_FALSE(Mesh().IsUpToDate());
    EXPECT_FALSE(blocked()) << "nothing changes before the tiles are rebuilt";
    Mesh().FlushTiles();
    EXPECT_TRUE(blocked());

    // Switching off and on again before the rebuild leaves it on.
    Mesh().SetObstacleEnabled(id, false);
    // Two opposite requests are pending at once here. The last one has to win, or the flush would
    // leave a hole in the obstacle.
    Mesh().SetObstacleEnabled(id, true);
    Mesh().FlushTiles();
    EXPECT_TRUE(blocked());

    Mesh().SetObstacleEnabled(id, false);
    Mesh().FlushTiles();
    EXPECT_FALSE(blocked());

    Mesh().SetObstacleEnabled(id, true);
    Mesh().FlushTiles();
    // The obstacle is removed while it is cut into the tiles, so the removal itself has to queue
    // the rebuild that gives the floor back.
    ASSERT_TRUE(Mesh().RemoveObstacle(id));
    EXPECT_FALSE(Mesh().IsObstacleEnabled(id));
    EXPECT_FALSE(Mesh().SetObstacleEnabled(id, true)) << "a removed id stops resolving";
    EXPECT_FALSE(Mesh().RemoveObstacle(id));
    Mesh().FlushTiles();
    EXPECT_FALSE(blocked());
    NavObstacleId again = Mesh().AddObstacle({{0, 1, 0}, {1, 1, 1}});
    EXPECT_TRUE(again);
    // A new obstacle must get a different id, otherwise a holder of the old one could switch or
    // remove an obstacle that is not its own.
    EXPECT_NE(again, id);
}

TEST_F(NavMeshTest, TileRebuildsAreSpreadOverUpdates) {
    Floor(40, 40);
    settings.maxTileRebuildsPerUpdate = 2;
    Build();
    // A long wall touches many tiles; one update rebuilds at most two of them.
    Mesh().AddObstacle({{0, 1, 0}, {18, 1, 0.3f}});
    int updates = 0;
    // The limit of 100 keeps the test from hanging if the tiles never come up to date.
    while (!Mesh().IsUpToDate() && updates < 100) {
        // The return value is the number of tiles rebuilt in this call, which may not exceed the
        // budget passed in.
        EXPECT_LE(Mesh().UpdateTiles(settings.maxTileRebuildsPerUpdate), 2);
        ++updates;
    }
    EXPECT_TRUE(Mesh().IsUpToDate());
    EXPECT_GE(updates, 3);  // six tiles under the wall, two per update
    NavHit hit;
    // The wall runs from -18 to 18, so these probes along its middle all lie within it. A tile
    // missed while the work was spread out would show up as a hit.
    for (float x = -17; x <= 17; x += 1.7f) EXPECT_FALSE(world.SamplePosition({x, 0, 0}, 0.05f, &hit)) << x;
}

TEST_F(NavMeshTest, ObstacleBudgetIsEnforced) {
    Floor(12, 12);
    settings.maxObstacles = 3;
    Build();
    EXPECT_TRUE(Mesh().AddObstacle({{-3, 1, 0}, {0.5f, 1, 0.5f}}));
    EXPECT_TRUE(Mesh().AddObstacle({{0, 1, 0}, {0.5f, 1, 0.5f}}));
    NavObstacleId third = Mesh().AddObstacle({{3, 1, 0}, {0.5f, 1, 0.5f}});
    EXPECT_TRUE(third);
    // The fourth obstacle is over the budget of three, although its place on the floor is free.
    EXPECT_FALSE(Mesh().AddObstacle({{3, 1, 3}, {0.5f, 1, 0.5f}}));
    // Removal has to free its share of the budget at once, because the next add comes before any
    // tile is rebuilt.
    Mesh().RemoveObstacle(third);
    EXPECT_TRUE(Mesh().AddObstacle({{3, 1, 3}, {0.5f, 1, 0.5f}}));
    Mesh().FlushTiles();
    EXPECT_TRUE(Mesh().IsUpToDate());
    NavHit hit;
    EXPECT_FALSE(world.SamplePosition({3, 0, 3}, 0.05f, &hit));
    // The replacement at z = 3 blocks down to about z = 2.1 with the agent radius, so it cannot
    // hide a leftover of the removed one at z = 0.
    EXPECT_TRUE(world.SamplePosition({3, 0, 0}, 0.05f, &hit)) << "the removed one is gone";
}

TEST_F(NavMeshTest, HostileValuesAreRefusedQuickly) {
    Floor(10, 10);
    Build();
    NavHit hit;
    // An infinite radius is a valid way to ask for the nearest point anywhere, unlike the bad
    // values that follow.
    EXPECT_TRUE(world.SamplePosition({0, 0, 0}, INFINITY, &hit));
    // Both numbers are finite and the radius would even span the distance, but squaring 1e30
    // overflows a float, so the query has to be refused.
    EXPECT_FALSE(world.SamplePosition({1e30f, 0, 0}, 1e31f * 10, &hit));
    EXPECT_FALSE(world.SamplePosition({NAN, 0, 0}, 1, &hit));
    EXPECT_FALSE(world.SamplePosition({0, 0, 0}, -1, &hit));
    EXPECT_FALSE(Mesh().AddObstacle({{0, 1, 0}, {1e9f, 1, 1e9f}})) << "more pieces than the whole budget";
    EXPECT_FALSE(Mesh().AddObstacle({{0, 1, 0}, {1e9f, 1, 1e9f}, 33}));
    // Only the half height is infinite here. It must be refused as well, although the footprint
    // itself is an ordinary one.
    EXPECT_FALSE(Mesh().AddObstacle({{0, 1, 0}, {1, INFINITY, 1}}));
    NavAgentId id = Crowd().AddAgent({0, 0, 0}, 0.4f, 2, 3, 8);
    // Moving by a huge but finite offset is accepted and cut short at the mesh boundary, while the
    // warp, destination and new agent below are refused for being far off the mesh.
    EXPECT_TRUE(Crowd().Move(id, {1e30f, 0, 1e30f}));
    // The mesh ends at 4.6 in x and z, so its corner is about 6.5 from the origin and anything
    // under 8 means the agent stayed on the floor.
    EXPECT_LT(DistanceToOrigin(Crowd().GetPosition(id)), 8.0f) << "stopped at the floor's edge";
    EXPECT_FALSE(Crowd().Move(id, {NAN, 0, 0}));
    EXPECT_FALSE(Crowd().Warp(id, {-1e30f, 0, 0}));
    EXPECT_FALSE(Crowd().SetDestination(id, {1e30f, 0, 0}));
    EXPECT_FALSE(Crowd().AddAgent({1e30f, 0, 0}, 0.4f, 2, 3, 8));

    // A separate input keeps the fixture's small floor out of this build.
    NavMeshBuildInput huge;
    huge.AddFloorRect({0, 0, 0}, {1e7f, 1e7f});
    EXPECT_FALSE(world.Build(huge, settings));
    // The text shows that the tile limit refused the build, before a floor of this size could be
    // turned into a mesh.
    EXPECT_NE(world.LastError().find("tiles (at most 4096"), std::string::npos) << world.LastError();
}

}  // namespace
