/*
 * Builds the static scenery of a scene as a tree of objects under one root: camera, sun, checkered
 * floor, surrounding ground, walls and corner plants. The shorter builders only prepare a Stage
 * and pass it on, so what is drawn depends on the stage alone. The extent of the walls is worked
 * out before the floor is laid, because it decides both the tile colours and where the plants
 * stand. Stage points are two-dimensional, and their y becomes z in the scene.
 */
#include "app/SceneDefaults.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DirectionalLight.h"
#include "platform/scene/MeshRenderer.h"
#include "state/map/MapFile.h"

namespace Aisles {

using namespace Engine;

// Uses the Stage defaults as they stand: a floor of 18 by 42 units, no walls, and the camera aimed
// at (0, 0, 2).
GameObject* SceneDefaults::Build(Transform* parent) {
    return Build(Stage{}, parent);
}

// Each stage field is replaced from the map, so none of the neutral defaults shows through. The
// camera is aimed at the player's start.
GameObject* SceneDefaults::BuildForMap(const Maps::MapDefinition& map, Transform* parent) {
    Stage stage;
    stage.floorMin = map.floorMin;
    stage.floorMax = map.floorMax;
    stage.floorA = map.floorColorA;
    stage.floorB = map.floorColorB;
    for (const Maps::Wall& w : map.walls) stage.walls.push_back({w.from, w.to, w.height, w.thickness});
    stage.focus = map.playerStart;
    return Build(stage, parent);
}

GameObject* SceneDefaults::Build(const Stage& stage, Transform* parent) {
    GameObject* root = GameObject::Create("SceneDefaults", parent);

    GameObject* cam = GameObject::Create("Default Camera", root->transform());
    cam->transform()->SetEulerAngles({50, 0, 0});
    // The angles must be set first, since forward() depends on them. Backing off 24 units along
    // that direction puts the focus point in the middle of the view.
    cam->transform()->SetPosition(stage.focus - cam->transform()->forward() * 24.0f);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = Color::Hex(0xFCE9D2);

    GameObject* sun = GameObject::Create("Sun", root->transform());
    sun->AddComponent<DirectionalLight>()->SetDirection({0.45f, -1.0f, 0.6f});

    // The walls' extent is the mart's inside; floor beyond it is the forecourt, paved.
    Vector2 insideMin = stage.floorMin, insideMax = stage.floorMax;
    // Without walls the extent stays equal to the floor, so the neutral stage counts as enclosed
    // and gets its plants at the floor's corners.
    if (!stage.walls.empty()) {
        // Starts inside out, so that the first wall end replaces both the minimum and the maximum.
        insideMin = {1e9f, 1e9f};
        insideMax = {-1e9f, -1e9f};
        for (const WallSpan& w : stage.walls) {
            for (Vector2 p : {w.from, w.to}) {
                insideMin = {std::min(insideMin.x, p.x), std::min(insideMin.y, p.y)};
                insideMax = {std::max(insideMax.x, p.x), std::max(insideMax.y, p.y)};
            }
        }
    }
    // Walls that close in no area (a single wall, a fence) leave the whole floor inside.
    const bool enclosed = insideMax.x - insideMin.x > 1.0f && insideMax.y - insideMin.y > 1.0f;
    // Tests against the bounding rectangle of the walls, edges included, and not against their
    // real outline. With an L-shaped mart the notch counts as inside too.
    auto inside = [&](Vector2 p) {
        return !enclosed ||
               (p.x >= insideMin.x && p.x <= insideMax.x && p.y >= insideMin.y && p.y <= insideMax.y);
    };

    // Checker tiles of about 1.5 units, a whole number of them across the floor.
    GameObject* floor = GameObject::Create("Floor", root->transform());
    Vector2 size = stage.floorMax - stage.floorMin;
    // Rounds to the nearest whole count and then stretches the tiles to fit: a floor 10 units wide
    // gives 10 / 1.5 = 6.67, so 7 tiles of about 1.43. The minimum of 1 keeps a very narrow floor
    // from dividing by zero below.
    int across = std::max(1, static_cast<int>(std::lround(size.x / 1.5f)));
    int deep = std::max(1, static_cast<int>(std::lround(size.y / 1.5f)));
    Vector2 tile{size.x / across, size.y / deep};
    for (int ix = 0; ix < across; ++ix) {
        for (int iz = 0; iz < deep; ++iz) {
            GameObject* t = GameObject::Create("Tile", floor->transform());
            // The half step places the tile by its centre, and that centre alone decides whether
            // the whole tile is coloured as inside or outside.
            t->transform()->SetLocalPosition(
                {stage.floorMin.x + (ix + 0.5f) * tile.x, 0, stage.floorMin.y + (iz + 0.5f) * tile.y});
            t->transform()->SetLocalScale({tile.x, 1, tile.y});
            Vector3 at = t->transform()->localPosition();
            bool odd = (ix + iz) & 1;
            Color color = inside({at.x, at.z}) ? (odd ? stage.floorB : stage.floorA)
                                               : (odd ? Color::Hex(0xD3CFC6) : Color::Hex(0xDCD8D0));
            t->AddComponent<MeshRenderer>(Render::PrimitiveKind::Plane, color);
        }
    }

    // Outside the mart: a pavement all round and a road past the front, just under the floor. A
    // portrait screen that shows the floor's whole width sees more depth than the floor has, and
    // what it sees there should be the mart's forecourt, not an empty backdrop.
    GameObject* outside = GameObject::Create("Outside", root->transform());
    // Takes two opposite corners in x and z and turns them into the centre and size that the plane
    // needs.
    auto ground = [&](const char* name, Vector2 min, Vector2 max, float y, Color color) {
        GameObject* g = GameObject::Create(name, outside->transform());
        g->transform()->SetLocalPosition({(min.x + max.x) * 0.5f, y, (min.y + max.y) * 0.5f});
        g->transform()->SetLocalScale({max.x - min.x, 1, max.y - min.y});
        auto* r = g->AddComponent<MeshRenderer>(Render::PrimitiveKind::Plane, color);
        r->castShadow = false;
    };
    const Vector2 lo = stage.floorMin, hi = stage.floorMax;
    // The layers are kept 0.01 apart in height, pavement lowest and lane marks highest, so that
    // overlapping planes don't flicker. Kerb and road can share a height because they only meet at
    // an edge, 6.4 units before the floor.
    ground("Pavement", {lo.x - 40, lo.y - 60}, {hi.x + 40, hi.y + 30}, -0.03f, Color::Hex(0xD5D2CB));
    ground("Kerb", {lo.x - 40, lo.y - 6.4f}, {hi.x + 40, lo.y - 6.0f}, -0.02f, Color::Hex(0xF2F0EA));
    ground("Road", {lo.x - 40, lo.y - 16.0f}, {hi.x + 40, lo.y - 6.4f}, -0.02f, Color::Hex(0x5E6470));
    // Dashes 2 units long with gaps of 2. The road runs from 6.4 to 16 units before the floor, so
    // its middle is at 11.2, and the dashes lie 0.2 to either side of that.
    for (float x = lo.x - 38; x < hi.x + 38; x += 4.0f)
        ground("Lane", {x, lo.y - 11.4f}, {x + 2.0f, lo.y - 11.0f}, -0.01f, Color::Hex(0xF4F1E6));

    for (const WallSpan& w : stage.walls) {
        Vector2 d = w.to - w.from;
        Vector2 mid = (w.from + w.to) * 0.5f;
        GameObject* wall = GameObject::Create("Wall", root->transform());
        wall->transform()->SetLocalPosition({mid.x, w.height * 0.5f, mid.y});
        // Turns the wall's local z axis along its span, which is why the length is the z scale
        // below. A wall running along +x has d = (4, 0), and atan2(4, 0) gives 90 degrees.
        wall->transform()->SetLocalEulerAngles({0, std::atan2(d.x, d.y) * Mathf::Rad2Deg, 0});
        auto* r = wall->AddComponent<MeshRenderer>(Render::PrimitiveKind::Box, Color::Hex(0xBFE3D8));
        // The size goes on the renderer and not on the transform, because the trim parts are
        // children of the wall and would be stretched by a scaled transform.
        r->offsetScale = {w.thickness, w.height, d.magnitude()};
        // Trim: a cap along the top (what the camera sees most of a wall), a skirting board at the
        // foot, and a band of darker floor along it.
        const float length = d.magnitude();
        // Here y is measured from the middle of the wall, so half the height up is its top and
        // half the height down is the floor.
        auto trim = [&](const char* name, Render::PrimitiveKind kind, Color color, float y, Vector3 scale) {
            GameObject* part = GameObject::Create(name, wall->transform());
            part->transform()->SetLocalPosition({0, y, 0});
            part->AddComponent<MeshRenderer>(kind, color)->offsetScale = scale;
        };
        // Half of the cap's 0.1 thickness is added to the height, so it rests on the wall's top,
        // overhanging by 0.06 on each side.
        trim("Cap", Render::PrimitiveKind::Box, Color::Hex(0x5E9C8F), w.height * 0.5f + 0.05f,
             {w.thickness + 0.12f, 0.1f, length + 0.12f});
        trim("Skirting", Render::PrimitiveKind::Box, Color::Hex(0x8FBFB2), -w.height * 0.5f + 0.12f,
             {w.thickness + 0.06f, 0.24f, length});
        // Raised 0.004 above the tiles so that the two planes don't coincide. It reaches 0.5
        // beyond the wall on every side.
        trim("Border", Render::PrimitiveKind::Plane, Color::Hex(0xD8C6A8), -w.height * 0.5f + 0.004f,
             {w.thickness + 1.0f, 1, length + 1.0f});
    }

    // A potted plant in each inside corner.
    if (enclosed) {
        GameObject* decor = GameObject::Create("Decor", root->transform());
        // Set in 0.55 from the extent on both axes; on the neutral floor that is x = ±8.45 and z =
        // ±20.45.
        for (float x : {insideMin.x + 0.55f, insideMax.x - 0.55f}) {
            for (float z : {insideMin.y + 0.55f, insideMax.y - 0.55f}) {
                GameObject* plant = GameObject::Create("Plant", decor->transform());
                plant->transform()->SetLocalPosition({x, 0, z});
                // Positions are relative to the plant's foot on the floor. The renderer is
                // returned so that a caller can adjust it further.
                auto part = [&](const char* name, Render::PrimitiveKind kind, Color color, Vector3 at,
                                Vector3 scale) {
                    GameObject* g = GameObject::Create(name, plant->transform());
                    g->transform()->SetLocalPosition(at);
                    auto* r = g->AddComponent<MeshRenderer>(kind, color);
                    r->offsetScale = scale;
                    return r;
                };
                part("Pot", Render::PrimitiveKind::Cylinder, Color::Hex(0xC0674A), {0, 0.25f, 0},
                     {0.5f, 0.5f, 0.5f})
                    ->castShadow = true;
                // Just above the pot's rim at 0.5, so the disc isn't hidden by the pot's own top
                // face.
                part("Soil", Render::PrimitiveKind::Disc, Color::Hex(0x5D4037), {0, 0.505f, 0},
                     {0.44f, 1, 0.44f});
                part("Leaves", Render::PrimitiveKind::Sphere, Color::Hex(0x4CAF50), {0, 0.85f, 0},
                     {0.7f, 0.6f, 0.7f});
                part("Top", Render::PrimitiveKind::Sphere, Color::Hex(0x66BB6A), {0.08f, 1.1f, -0.05f},
                     {0.42f, 0.4f, 0.42f});
            }
        }
    }
    return root;
}

}  // namespace Aisles
