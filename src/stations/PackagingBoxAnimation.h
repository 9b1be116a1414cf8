#pragma once
// The packaging box's lid animation: "StartProduction" opens it, "StopProduction" closes it.
// With a lid transform set it also poses the lid from the playing clip, since the renderer poses
// only characters itself.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class PackagingBoxAnimation : public Engine::Behaviour {
public:
    static constexpr const char* OpenTrigger = "StartProduction";
    static constexpr const char* CloseTrigger = "StopProduction";
    // Clip names of the box's animator controller (see StationLooks).
    static constexpr const char* OpenClip = "Open";
    static constexpr const char* CloseClip = "Close";

    // Found at creation.
    Engine::Ref<Engine::Animator> animator;
    // Optional look: the lid, hinged at its local origin about x; open is lidOpenAngle degrees.
    Engine::Ref<Engine::Transform> lid;
    float lidOpenAngle = -110.0f;

    void Awake() override;
    void Open();
    void Close();
    void LateUpdate() override;

private:
    int openHash = 0;
    int closeHash = 0;
};
