/*
 * Keeps a current virtual camera out of an authored list and aims it at whatever target callers
 * pass, enabling the next camera first when asked to switch.
 */
#include "characters/CameraController.h"

#include "platform/core/Log.h"

void CameraController::Awake() {
    Service::Awake();
    currentCameraIndex = 0;
    if (cameras.empty()) {
        Engine::Log::Error("CameraController: no virtual cameras");
        return;
    }
    currentCamera = cameras[0];
    for (auto& c : cameras)
        if (c) c->SetEnabled(false);
    if (currentCamera) currentCamera->SetEnabled(true);
}

void CameraController::SwitchCamera() {
    if (cameras.empty()) return;
    if (currentCamera) currentCamera->SetEnabled(false);
    // Wraps round: with three cameras, index 2 is followed by 0.
    currentCameraIndex = (currentCameraIndex + 1) % static_cast<int>(cameras.size());
    currentCamera = cameras[static_cast<size_t>(currentCameraIndex)];
    if (currentCamera) currentCamera->SetEnabled(true);
}

void CameraController::SetCameraFollow(Engine::Transform* target, bool switchCam) {
    // Switching comes first, so with several cameras the outgoing one keeps its old target during
    // the blend.
    if (switchCam) SwitchCamera();
    Engine::VirtualCamera* cam = currentCamera.Get();
    if (!cam) return;
    cam->follow = target;
    cam->lookAt = target;
}

float CameraController::TimeChangeCamera() const {
    return mainCamera ? mainCamera->defaultBlendTime : 0.0f;
}
