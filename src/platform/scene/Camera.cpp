/*
 * Keeps the shared list of enabled cameras and copies a camera's settings and transform into a
 * plain Render::Camera, which does the projecting for the class's helpers.
 */
#include "platform/scene/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace Engine {

Camera* Camera::main() {
    for (Camera* c : enabledCameras)
        if (c->CompareTag("MainCamera")) return c;
    return enabledCameras.empty() ? nullptr : enabledCameras.front();
}

float Camera::pixelWidth() const {
    return static_cast<float>(Screen::width());
}
float Camera::pixelHeight() const {
    return static_cast<float>(Screen::height());
}

Render::Camera Camera::RenderCamera() const {
    return RenderCamera(pixelWidth(), pixelHeight());
}

Render::Camera Camera::RenderCamera(float w, float h) const {
    Render::Camera c;
    // With no transform the view keeps Render::Camera's default position and rotation.
    if (Transform* t = transform()) {
        c.position = t->position();
        c.rotation = t->rotation();
    }
    c.fieldOfView = fieldOfView;
    c.nearClipPlane = nearClipPlane;
    c.farClipPlane = farClipPlane;
    c.orthographic = orthographic;
    c.orthographicSize = orthographicSize;
    c.pixelWidth = w;
    c.pixelHeight = h;
    return c;
}

void Camera::OnEnable() {
    enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    // Erasing keeps the others in order, which main() falls back on: with two untagged cameras,
    // disabling and re-enabling the first makes the second one main.
    std::erase(enabledCameras, this);
}

}  // namespace Engine
