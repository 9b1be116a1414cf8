#pragma once
// The map's camera service. It keeps one of its virtual cameras live; to show something else it
// switches to the next one and points that at the new target, so the rig's brain blends there
// over its default blend time (TimeChangeCamera), which callers wait out before moving it back.
#include <vector>

#include "foundation/Service.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class CameraController : public Service {
public:
    // Authored: at least one virtual camera, and the brain on the map's camera.
    std::vector<Engine::Ref<Engine::VirtualCamera>> cameras;
    Engine::Ref<Engine::CameraBrain> mainCamera;

    // Registers the service; the first camera is live, every other one off.
    void Awake() override;

    // Follow and look at target, first moving on to the next camera when switchCam is set. An
    // empty target leaves the camera without one.
    void SetCameraFollow(Engine::Transform* target, bool switchCam);
    // Seconds a camera change takes (the brain's default blend time).
    float TimeChangeCamera() const;

    Engine::VirtualCamera* CurrentCamera() const { return currentCamera.Get(); }
    int CurrentCameraIndex() const { return currentCameraIndex; }

private:
    void SwitchCamera();

    Engine::Ref<Engine::VirtualCamera> currentCamera;
    int currentCameraIndex = 0;
};
