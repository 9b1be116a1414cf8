/*
 * Computes the pose a camera asks for and keeps the list of enabled cameras. UpdateState starts
 * from the transform, moves to the follow target, aims from that new position and writes the
 * result back. OnEnable appends to the list; OnDisable and the destructor remove.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<VirtualCamera*>& EnabledList() {
    static std::vector<VirtualCamera*> list;
    return list;
}
void Unlist(VirtualCamera* c) {
    auto& l = EnabledList();
    if (auto it = std::find(l.begin(), l.end(), c); it != l.end()) l.erase(it);
}
}  // namespace

CameraPose VirtualCamera::UpdateState() {
    Transform* t = transform();
    CameraPose pose;
    pose.position = t->position();
    pose.rotation = t->rotation();
    auto held = [this](Vector3 p) {
        if (!confine) return p;
        // std::clamp needs low <= high, so an axis with reversed bounds collapses to confineMin.
        return Vector3{std::clamp(p.x, confineMin.x, std::max(confineMin.x, confineMax.x)),
                       std::clamp(p.y, confineMin.y, std::max(confineMin.y, confineMax.y)),
                       std::clamp(p.z, confineMin.z, std::max(confineMin.z, confineMax.z))};
    };
    // Confinement comes before the offset: with confineMax.x 10, a target at 14 and an offset of
    // 3, the camera sits at 13.
    if (Transform* f = follow.Get()) pose.position = held(f->position()) + followOffset;
    if (Transform* l = lookAt.Get()) {
        const Vector3 dir = held(l->position()) - pose.position;
        if (dir.sqrMagnitude() > 1e-8f) pose.rotation = Quaternion::LookRotation(dir);
    }
    pose.fieldOfView = fieldOfView;
    pose.orthographicSize = orthographicSize;
    t->SetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() {
    return EnabledList();
}

void VirtualCamera::OnEnable() {
    Unlist(this);
    EnabledList().push_back(this);
}

void VirtualCamera::OnDisable() {
    Unlist(this);
}

VirtualCamera::~VirtualCamera() {
    Unlist(this);
}

}  // namespace Engine
