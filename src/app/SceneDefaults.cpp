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
