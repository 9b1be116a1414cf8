#pragma once
// One way of looking at the world, for the camera rig: it follows a target at a fixed world-space
// offset and turns to look at another (often the same) target. Without a follow target it stays
// where its own transform is; without a look-at target it keeps its transform's rotation. The
// brain (CameraBrain) shows the live one: the enabled camera of highest priority, the one
// enabled last among equals, and blends when that changes.
#include <cstdint>
#include <vector>

#include "platform/camera/CameraPose.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Engine {

class VirtualCamera : public Behaviour {
public:
    // Authored.
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0, 12, -9};  // from the follow target, in world space
    float fieldOfView = 40.0f;        // vertical, degrees
    float orthographicSize = 5.0f;
    int priority = 0;
    // With confine set, the followed and looked-at points are held inside [confineMin, confineMax]
    // (per axis), so the view stops at the edges of a map instead of showing what lies beyond.
    bool confine = false;
    Vector3 confineMin, confineMax;

    // Where this camera would put the view now; its own transform is moved there too, so the
    // object shows where the camera is.
    CameraPose UpdateState();

    // Enabled and active virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;
};

}  // namespace Engine
