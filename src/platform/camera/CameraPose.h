#pragma once
// What the camera rig hands to whatever draws: a plain pose and lens. A drawing camera copies it
// (position, rotation, field of view, orthographic size) every frame.
#include "platform/core/Math.h"

namespace Engine {

struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 40.0f;  // vertical, degrees
    float orthographicSize = 5.0f;

    // Position and lens straight, rotation along the shortest arc; t in 0..1.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
                Mathf::Lerp(a.fieldOfView, b.fieldOfView, t),
                Mathf::Lerp(a.orthographicSize, b.orthographicSize, t)};
    }
};

}  // namespace Engine
