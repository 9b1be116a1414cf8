/*
 * Builds the default scenery for a map description made in memory and checks it through the frame
 * that would be drawn. Each test fills a MapDefinition, hangs the scenery under a root object and
 * lets SceneRenderer collect the mesh draws, then tells floor, forecourt and walls apart by
 * primitive kind, height and size alone. The first test measures an open floor, one wall and the
 * fallback camera; the second looks at a closed room with floor left over in front of it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/SceneDefaults.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneRenderer.h"
#include "state/map/MapFile.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class SceneDefaultsTest : public TestSupport::EngineTest {};

TEST_F(SceneDefaultsTest, AMapStageTilesItsFloorAndStandsItsWalls) {
    Maps::MapDefinition map;
    map.floorMin = {-6, -3};
    map.floorMax = {6, 9};
    map.floorColorA = Color::Hex(0x112233);
    map.floorColorB = Color::Hex(0x445566);
    map.walls.push_back({{-6, 9}, {6, 9}, 3.0f, 0.4f});
    map.playerStart = {1, 0, 2};
    GameObject* root = GameObject::Create("Map 0");
    Aisles::SceneDefaults::BuildForMap(map, root->transform());

    Render::RenderFrame frame;
    SceneRenderer::BuildFrame(frame, 720, 1280);
    // 12 x 12 units in 1.5-unit tiles: 8 x 8, alternating colours, covering the rectangle exactly.
    int tiles = 0, a = 0, outside = 0;
    // Inverted start values, far beyond the floor, so that the first tile replaces all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    const Render::MeshDraw* wall = nullptr;
    for (const auto& m : frame.meshes) {
        // The wall's body; its trim is lower.
        if (m.kind == Render::PrimitiveKind::Box && m.model.GetScale().y > 2) {
            // The pointer refers into frame.meshes, so the frame must stay unchanged until the
            // wall checks below are done.
            wall = &m;
            continue;
        }
        // The forecourt outside lies just under the floor, all round it.
        if (m.model.GetPosition().y < -0.005f) {
            EXPECT_LT(m.model.GetPosition().y, 0.0f);
            ++outside;
            continue;
        }
        // Tiles lie at floor level; trim and decor stand on it.
        if (m.kind != Render::PrimitiveKind::Plane || std::fabs(m.model.GetPosition().y) > 1e-4f) continue;
        ++tiles;
        a += m.color == map.floorColorA;
        // Position is a tile's centre and scale its size, so an edge lies half a scale away: a
        // 1.5-unit tile centred at x = -5.25 begins at -6.
        Vector3 c = m.model.GetPosition(), s = m.model.GetScale();
        minX = std::min(minX, c.x - s.x / 2);
        maxX = std::max(maxX, c.x + s.x / 2);
        minZ = std::min(minZ, c.z - s.z / 2);
        maxZ = std::max(maxZ, c.z + s.z / 2);
    }
    EXPECT_EQ(tiles, 64);
    EXPECT_GT(outside, 0);
    EXPECT_EQ(a, 32);
    EXPECT_NEAR(minX, -6, 1e-4f);
    EXPECT_NEAR(maxX, 6, 1e-4f);
    EXPECT_NEAR(minZ, -3, 1e-4f);
    EXPECT_NEAR(maxZ, 9, 1e-4f);
    ASSERT_NE(wall, nullptr);
    // The wall is 3 high, so its centre stands at 1.5. It runs along world x, yet its length of 12
    // is expected in the scale's z, because the body is turned to follow the span.
    Vector3 wc = wall->model.GetPosition(), ws = wall->model.GetScale();
    EXPECT_NEAR(wc.x, 0, 1e-4f);
    EXPECT_NEAR(wc.y, 1.5f, 1e-4f);
    EXPECT_NEAR(wc.z, 9, 1e-4f);
    EXPECT_NEAR(ws.z, 12, 1e-3f) << "as long as the wall's span";
    EXPECT_NEAR(ws.y, 3, 1e-4f);

    // The fallback camera looks at the player's start and gives way to a tagged main camera.
    Camera* fallback = Camera::main();
    ASSERT_NE(fallback, nullptr);
    // A point the camera looks straight at lands in the middle of the 720 x 1280 frame, at (360,
    // 640).
    Vector3 s = fallback->WorldToScreenPoint(map.playerStart);
    EXPECT_NEAR(s.x, 360, 0.5f);
    EXPECT_NEAR(s.y, 640, 0.5f);
    GameObject* rig = GameObject::Create("Rig");
    rig->SetTag("MainCamera");
    auto* main = rig->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
}

TEST_F(SceneDefaultsTest, FloorBeyondTheWallsIsPavedAndInsideCornersHavePlants) {
    Maps::MapDefinition map;
    map.floorMin = {-6, -3};
    map.floorMax = {6, 9};
    map.floorColorA = Color::Hex(0x112233);
    map.floorColorB = Color::Hex(0x445566);
    // A room from z = 0 to 9; the floor goes on to z = -3 in front of it.
    map.walls.push_back({{-6, 9}, {6, 9}, 3.0f, 0.4f});
    map.walls.push_back({{-6, 0}, {-6, 9}, 3.0f, 0.4f});
    map.walls.push_back({{6, 0}, {6, 9}, 3.0f, 0.4f});
    map.walls.push_back({{-6, 0}, {6, 0}, 3.0f, 0.4f});
    GameObject* root = GameObject::Create("Map 0");
    Aisles::SceneDefaults::BuildForMap(map, root->transform());

    Render::RenderFrame frame;
    SceneRenderer::BuildFrame(frame, 720, 1280);
    int insideTiles = 0, pavedTiles = 0;
    for (const auto& m : frame.meshes) {
        if (m.kind != Render::PrimitiveKind::Plane || std::fabs(m.model.GetPosition().y) > 1e-4f) continue;
        bool floorColour = m.color == map.floorColorA || m.color == map.floorColorB;
        // Eight rows of 1.5 units start at z = -3. The first two have centres at -2.25 and -0.75
        // and the third at 0.75, so the wall line at z = 0 falls between rows and no tile is
        // ambiguous.
        if (m.model.GetPosition().z > 0) {
            ++insideTiles;
            EXPECT_TRUE(floorColour) << "inside at z " << m.model.GetPosition().z;
        } else {
            ++pavedTiles;
            EXPECT_FALSE(floorColour) << "outside at z " << m.model.GetPosition().z;
        }
    }
    EXPECT_EQ(insideTiles, 8 * 6);
    EXPECT_EQ(pavedTiles, 8 * 2);
    Transform* decor = root->transform()->Find("SceneDefaults/Decor");
    ASSERT_NE(decor, nullptr);
    // One plant for each of the room's four corners.
    ASSERT_EQ(decor->childCount(), 4);
    for (Transform* plant : decor->Children()) {
        Vector3 p = plant->position();
        EXPECT_TRUE(std::fabs(p.x) < 6 && p.z > 0 && p.z < 9) << "inside the room";
    }
}

}  // namespace
