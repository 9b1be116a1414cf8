#pragma once
// The scene's camera component: where the world is seen from (its transform) and how it
// projects. `main()` is what the renderer draws through and what world-following labels project
// with. The maths is Render::Camera's; this adds the object, the screen size and the registry.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"

namespace Engine {

class Camera : public Behaviour {
public:
    float fieldOfView = 40.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 200.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Hex(0xFCE9D2);

    // The first enabled camera tagged "MainCamera", or else the first enabled camera; null when
    // there is none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras() { return enabledCameras; }

    // The projection at the current screen size (Screen), or at an explicit pixel size.
    Render::Camera RenderCamera() const;
    Render::Camera RenderCamera(float pixelWidth, float pixelHeight) const;
    float pixelWidth() const;
    float pixelHeight() const;

    // Screen points are pixels, origin bottom-left; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const { return RenderCamera().WorldToScreenPoint(world); }
    Vector3 WorldToViewportPoint(Vector3 world) const { return RenderCamera().WorldToViewportPoint(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return RenderCamera().ScreenToWorldPoint(screen); }
    Render::Ray ScreenPointToRay(Vector2 screen) const { return RenderCamera().ScreenPointToRay(screen); }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Camera*> enabledCameras;
};

}  // namespace Engine
