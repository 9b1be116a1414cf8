/*
 * Builds the view and projection matrices from the camera's pose and lens settings, and converts
 * points between world, viewport and screen. Viewport and screen points carry the view depth in z,
 * measured along the camera's local z axis, and ScreenToWorldPoint needs that depth to reverse the
 * mapping. ScreenPointToRay is built on it.
 */
#include "platform/render/Camera.h"

#include <cmath>

namespace Engine::Render {

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // Inverse of the camera's rigid transform: transpose the rotation, undo the position.
    Matrix4x4 r = Matrix4x4::Rotate(rotation).transpose();
    // The position is undone before the rotation, so the translation column is the negated
    // position turned into camera space.
    Vector3 t = r.MultiplyVector(-position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float x, y;
    if (orthographic) {
        x = view.x / (orthographicSize * aspect());
        y = view.y / orthographicSize;
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // A point exactly on the camera plane has no image; keep the numbers finite.
        float z = std::fabs(view.z) > 1e-6f ? view.z : (view.z < 0 ? -1e-6f : 1e-6f);
        // Dividing by a negative depth mirrors points behind the camera, so callers must check the
        // returned z.
        x = view.x / (z * t * aspect());
        y = view.y / (z * t);
    }
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth, v.y * pixelHeight, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // Maps pixels to -1..1: x = 600 at a width of 800 gives 0.5. Without a size, the centre is
    // used.
    float nx = pixelWidth > 0 ? screen.x / pixelWidth * 2.0f - 1.0f : 0.0f;
    float ny = pixelHeight > 0 ? screen.y / pixelHeight * 2.0f - 1.0f : 0.0f;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        view = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    }
    return position + rotation * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, forward().normalized()};
    // Any second depth on the same pixel gives the direction; one unit further keeps the two
    // points distinct.
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

}  // namespace Engine::Render
