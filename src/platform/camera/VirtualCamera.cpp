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
    if (Transform* f = follow.Get()) pose.position = f->position() + followOffset;
    if (Transform* l = lookAt.Get()) {
        const Vector3 dir = l->position() - pose.position;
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
