// A map's navigation: its floor walkable, its walls (at any angle) and the obstacles of the
// stations standing at load cut out before the first frame walks.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshObstacle.h"
#include "state/map/MapNavigation.h"
#include "support/EngineFixture.h"

using namespace Maps;
using namespace Engine;

namespace {

class MapNavigationTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MapKinds::Clear();
        map.file = "map9.json";
        map.floorMin = {-10, -10};
        map.floorMax = {14, 10};
        map.walls.push_back({{-5, -5}, {5, 5}, 2.5f, 0.3f});  // diagonal
        map.walls.push_back({{14, -10}, {14, 10}, 2.5f, 0.3f});
    }
    void TearDown() override {
        // The builder is set globally, so an empty one is put back to keep this test's navigation
        // out of later tests.
        SetEnvironmentBuilder({});
        EngineTest::TearDown();
    }
    static bool Walkable(Vector3 p) {
        NavHit hit;
        // The small radius makes this a test of the point itself. With a larger one, a point
        // inside a wall would be matched to walkable ground beside it.
        return NavMesh::SamplePosition(p, 0.05f, &hit);
    }
    MapDefinition map;
};

TEST_F(MapNavigationTest, FloorIsWalkableWallsAndStationsStandingAtLoadAreNot) {
    SetEnvironmentBuilder([](const MapDefinition& m, BuildContext& ctx) {
        BuildNavigation(m, ctx);
        // A station's long counter, built with the map, across more tiles than one frame rebuilds.
        GameObject* counter = GameObject::Create("Counter", ctx.root->transform());
        counter->transform()->SetPosition({9, 0, 0});
        counter->AddComponent<NavMeshObstacle>(Vector3{2, 2, 18});
    });
    BuildMap(map);
    // One frame only: the long counter must already be cut out by then.
    Frame();
    struct Probe {
        Vector3 at;
        bool walkable;
    };
    // The first three probes lie on the diagonal wall; (3, -3) and (-3, 3) lie beside it but
    // inside its bounding box, so cutting out the box would fail. The counter is centred on x 9
    // and 18 long, reaching z -9 to 9, so the probes at z -8 and 8 test both ends. x 13.8 is 0.2
    // from the wall at x 14.
    for (Probe p :
         {Probe{{0, 0, 0}, false}, Probe{{3, 0, 3}, false}, Probe{{-4.5f, 0, -4.5f}, false},
          Probe{{3, 0, -3}, true}, Probe{{-3, 0, 3}, true}, Probe{{9, 0, -8}, false}, Probe{{9, 0, 8}, false},
          Probe{{6.5f, 0, 5}, true}, Probe{{12, 0, 0}, true}, Probe{{13.8f, 0, 0}, false}})
        EXPECT_EQ(Walkable(p.at), p.walkable) << p.at.x << "," << p.at.z;
}

TEST_F(MapNavigationTest, AFloorTooSmallToWalkStopsTheLoadNamingTheFile) {
    map.floorMin = {0, 0};
    map.floorMax = {0.5f, 0.5f};
    // Without walls, the half-unit floor is the only possible cause of the failure.
    map.walls.clear();
    SetEnvironmentBuilder([](const MapDefinition& m, BuildContext& ctx) { BuildNavigation(m, ctx); });
    try {
        BuildMap(map);
        FAIL() << "built";
    } catch (const MapError& e) {
        EXPECT_NE(std::string(e.what()).find("map9.json"), std::string::npos) << e.what();
    }
}

}  // namespace
