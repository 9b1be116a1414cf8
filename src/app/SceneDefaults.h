#pragma once
// What a scene shows before a map provides its own: a main camera looking down at the origin,
// a sun, and a neutral tiled floor. The first scene builds these so a window is never black; a
// loaded map replaces the scene (and these with it) and brings its own camera, light and floor.
namespace Engine {
class GameObject;
}

namespace Aisles {

class SceneDefaults {
public:
    // Builds the stage in the active scene under one root object named "SceneDefaults" and
    // returns that root.
    static Engine::GameObject* Build();
};

}  // namespace Aisles
