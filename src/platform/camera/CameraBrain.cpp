/*
 * Turns the enabled virtual cameras into one view. ManualUpdate picks the live camera, reads its
 * pose, blends raw towards it, then derives output by scaling the lens and writes the pose to the
 * transform. Separately, a file-local list of enabled brains, latest last, gives Main its answer.
 */
#include "platform/camera/CameraBrain.h"

#include <algorithm>
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Engine {

namespace {
std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> list;
    return list;
}
void Unlist(CameraBrain* b) {
    auto& l = Brains();
    if (auto it = std::find(l.begin(), l.end(), b); it != l.end()) l.erase(it);
}
}  // namespace

VirtualCamera* CameraBrain::PickLive() {
    VirtualCamera* best = nullptr;
    // Later in the list means enabled later, which wins among equal priorities.
    for (VirtualCamera* c : VirtualCamera::Enabled())
        if (!best || c->priority >= best->priority) best = c;
    return best;
}

float CameraBrain::BlendProgress() const {
    // A blend time set to zero during a blend counts as finished, which also avoids dividing by
    // zero.
    if (!blending || !(defaultBlendTime > 0)) return 1.0f;
    return Mathf::Clamp01(blendElapsed / defaultBlendTime);
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* now = PickLive();
    if (now != live.Get()) {
        // Blend from the view as it is, so a change in the middle of a blend does not jump.
        blending = hasShown && now && defaultBlendTime > 0;
        // raw, not output, since lensScale is applied after blending: at scale 1.2 a 40 degree
        // view shows as 48, and blending from 48 would start at 57.6.
        blendFrom = raw;
        blendElapsed = 0;
        live = now;
    }
    if (!now) return;  // nothing live: hold the last view
    const CameraPose target = now->UpdateState();
    if (blending) {
        blendElapsed += std::max(0.0f, dt);
        const float u = BlendProgress();
        raw = CameraPose::Lerp(blendFrom, target, Mathf::SmoothStep(0, 1, u));
        if (u >= 1) blending = false;
    } else {
        raw = target;
    }
    // Stays true while no camera is live, so the next one blends from the held view instead of
    // cutting.
    hasShown = true;
    output = raw;
    output.fieldOfView *= lensScale;
    output.orthographicSize *= lensScale;
    transform()->SetPositionAndRotation(output.position, output.rotation);
}

void CameraBrain::LateUpdate() {
    ManualUpdate(Time::deltaTime());
}

void CameraBrain::CopyTo(Render::Camera& camera) const {
    camera.position = output.position;
    camera.rotation = output.rotation;
    camera.fieldOfView = output.fieldOfView;
    camera.orthographicSize = output.orthographicSize;
}

CameraBrain* CameraBrain::Main() {
    return Brains().empty() ? nullptr : Brains().back();
}

void CameraBrain::OnEnable() {
    // Removing first keeps one entry per brain and moves a re-enabled one to the back.
    Unlist(this);
    Brains().push_back(this);
}

void CameraBrain::OnDisable() {
    Unlist(this);
}

CameraBrain::~CameraBrain() {
    Unlist(this);
}

}  // namespace Engine
