#include "app/SceneDefaults.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DirectionalLight.h"
#include "platform/scene/MeshRenderer.h"

namespace Aisles {

using namespace Engine;

GameObject* SceneDefaults::Build() {
    GameObject* root = GameObject::Create("SceneDefaults");

    GameObject* cam = GameObject::Create("Main Camera", root->transform());
    cam->SetTag("MainCamera");
    cam->transform()->SetEulerAngles({50, 0, 0});
    cam->transform()->SetPosition(Vector3{0, 0, 2} - cam->transform()->forward() * 24.0f);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = Color::Hex(0xFCE9D2);

    GameObject* sun = GameObject::Create("Sun", root->transform());
    auto* light = sun->AddComponent<DirectionalLight>();
    light->SetDirection({0.45f, -1.0f, 0.6f});

    // A warm checker floor, 1.5 units a tile.
    GameObject* floor = GameObject::Create("Floor", root->transform());
    constexpr float tile = 1.5f;
    constexpr int across = 12, deep = 28;
    for (int ix = 0; ix < across; ++ix) {
        for (int iz = 0; iz < deep; ++iz) {
            GameObject* t = GameObject::Create("Tile", floor->transform());
            t->transform()->SetLocalPosition(
                {(ix - across / 2 + 0.5f) * tile, 0, (iz - deep / 2 + 0.5f) * tile});
            t->transform()->SetLocalScale({tile, 1, tile});
            t->AddComponent<MeshRenderer>(Render::PrimitiveKind::Plane,
                                          ((ix + iz) & 1) ? Color::Hex(0xEBDCC4) : Color::Hex(0xF6EBD9));
        }
    }
    return root;
}

}  // namespace Aisles
