#include "platform/scene/DirectionalLight.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Engine {

Vector3 DirectionalLight::direction() const {
    return transform() ? transform()->forward() : Vector3::down();
}

void DirectionalLight::SetDirection(Vector3 dir) {
    if (dir.sqrMagnitude() < 1e-12f || !transform()) return;
    // Straight up or down has no forward-and-up frame with y up; any up works there.
    Vector3 up = std::fabs(dir.normalized().y) > 0.999f ? Vector3::forward() : Vector3::up();
    transform()->SetRotation(Quaternion::LookRotation(dir, up));
}

void DirectionalLight::OnEnable() {
    enabledLights.push_back(this);
}

void DirectionalLight::OnDisable() {
    std::erase(enabledLights, this);
}

}  // namespace Engine
