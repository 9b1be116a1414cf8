#pragma once
// How a scene looks before its stations and characters draw themselves: a tiled floor, the walls,
// a sun and a camera. A map's stage comes from its file (floor rectangle and colours, walls, the
// player's start); a map without a file gets a neutral one. The camera here is a fallback: it is
// not tagged "MainCamera", so any camera that is (the map's camera rig) takes over by itself.
#include <vector>

#include "platform/core/Math.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Maps {
struct MapDefinition;
}

namespace Aisles {

class SceneDefaults {
public:
    // The neutral stage under one object named "SceneDefaults" (in the active scene, or under
    // `parent`).
    static Engine::GameObject* Build(Engine::Transform* parent = nullptr);
    // A map's stage, under `parent` (the map's root).
    static Engine::GameObject* BuildForMap(const Maps::MapDefinition& map, Engine::Transform* parent);

    struct WallSpan {
        Engine::Vector2 from, to;  // x, z
        float height, thickness;
    };
    struct Stage {
        Engine::Vector2 floorMin{-9, -21}, floorMax{9, 21};  // x, z
        Engine::Color floorA = Engine::Color::Hex(0xF6EBD9);
        Engine::Color floorB = Engine::Color::Hex(0xEBDCC4);
        std::vector<WallSpan> walls;
        Engine::Vector3 focus{0, 0, 2};  // where the camera looks
    };
    static Engine::GameObject* Build(const Stage& stage, Engine::Transform* parent);
};

}  // namespace Aisles
