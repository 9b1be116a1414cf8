#pragma once
// The drawing camera: where it is, where it looks and how it projects. Pure maths, so the UI can
// project world-following labels without a window.
//
// Screen points are in pixels with the origin at the bottom-left corner of the viewport; the z of
// a screen point is the distance in front of the camera along its forward axis (negative behind).
#include "platform/core/Math.h"
#include "platform/core/Matrix4x4.h"

namespace Engine::Render {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Camera {
    Vector3 position{0, 10, -10};
    Quaternion rotation = Quaternion::Euler(45, 0, 0);
    float fieldOfView = 40.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 200.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float pixelWidth = 720.0f;
    float pixelHeight = 1280.0f;

    float aspect() const { return pixelHeight > 0 ? pixelWidth / pixelHeight : 1.0f; }
    Vector3 forward() const { return rotation * Vector3::forward(); }
    Vector3 up() const { return rotation * Vector3::up(); }
    Vector3 right() const { return rotation * Vector3::right(); }

    // World to view space (x right, y up, z forward).
    Matrix4x4 WorldToCameraMatrix() const;
    // View space to GL clip space.
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Like WorldToScreenPoint with x and y in 0..1 across the viewport.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Ray from the near plane through the screen point (pixels, bottom-left origin).
    Ray ScreenPointToRay(Vector2 screen) const;

    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up()) {
        rotation = Quaternion::LookRotation(target - position, worldUp);
    }
};

}  // namespace Engine::Render
