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

GameObject* SceneDefaults::Build(Transform* parent) {
    return Build(Stage{}, parent);
}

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
    cam->transform()->SetPosition(stage.focus - cam->transform()->forward() * 24.0f);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = Color::Hex(0xFCE9D2);

    GameObject* sun = GameObject::Create("Sun", root->transform());
    sun->AddComponent<DirectionalLight>()->SetDirection({0.45f, -1.0f, 0.6f});

    // Checker tiles of about 1.5 units, a whole number of them across the floor.
    GameObject* floor = GameObject::Create("Floor", root->transform());
    Vector2 size = stage.floorMax - stage.floorMin;
    int across = std::max(1, static_cast<int>(std::lround(size.x / 1.5f)));
    int deep = std::max(1, static_cast<int>(std::lround(size.y / 1.5f)));
    Vector2 tile{size.x / across, size.y / deep};
    for (int ix = 0; ix < across; ++ix) {
        for (int iz = 0; iz < deep; ++iz) {
            GameObject* t = GameObject::Create("Tile", floor->transform());
            t->transform()->SetLocalPosition(
                {stage.floorMin.x + (ix + 0.5f) * tile.x, 0, stage.floorMin.y + (iz + 0.5f) * tile.y});
            t->transform()->SetLocalScale({tile.x, 1, tile.y});
            t->AddComponent<MeshRenderer>(Render::PrimitiveKind::Plane,
                                          ((ix + iz) & 1) ? stage.floorB : stage.floorA);
        }
    }

    // Outside the mart: a pavement all round and a road past the front, just under the floor. A
    // portrait screen that shows the floor's whole width sees more depth than the floor has, and
    // what it sees there should be the mart's forecourt, not an empty backdrop.
    GameObject* outside = GameObject::Create("Outside", root->transform());
    auto ground = [&](const char* name, Vector2 min, Vector2 max, float y, Color color) {
        GameObject* g = GameObject::Create(name, outside->transform());
        g->transform()->SetLocalPosition({(min.x + max.x) * 0.5f, y, (min.y + max.y) * 0.5f});
        g->transform()->SetLocalScale({max.x - min.x, 1, max.y - min.y});
        auto* r = g->AddComponent<MeshRenderer>(Render::PrimitiveKind::Plane, color);
        r->castShadow = false;
    };
    const Vector2 lo = stage.floorMin, hi = stage.floorMax;
    ground("Pavement", {lo.x - 40, lo.y - 60}, {hi.x + 40, hi.y + 30}, -0.03f, Color::Hex(0xD5D2CB));
    ground("Kerb", {lo.x - 40, lo.y - 6.4f}, {hi.x + 40, lo.y - 6.0f}, -0.02f, Color::Hex(0xF2F0EA));
    ground("Road", {lo.x - 40, lo.y - 16.0f}, {hi.x + 40, lo.y - 6.4f}, -0.02f, Color::Hex(0x5E6470));
    for (float x = lo.x - 38; x < hi.x + 38; x += 4.0f)
        ground("Lane", {x, lo.y - 11.4f}, {x + 2.0f, lo.y - 11.0f}, -0.01f, Color::Hex(0xF4F1E6));

    for (const WallSpan& w : stage.walls) {
        Vector2 d = w.to - w.from;
        Vector2 mid = (w.from + w.to) * 0.5f;
        GameObject* wall = GameObject::Create("Wall", root->transform());
        wall->transform()->SetLocalPosition({mid.x, w.height * 0.5f, mid.y});
        wall->transform()->SetLocalEulerAngles({0, std::atan2(d.x, d.y) * Mathf::Rad2Deg, 0});
        auto* r = wall->AddComponent<MeshRenderer>(Render::PrimitiveKind::Box, Color::Hex(0xBFE3D8));
        r->offsetScale = {w.thickness, w.height, d.magnitude()};
    }
    return root;
}

}  // namespace Aisles
