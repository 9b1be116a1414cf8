#include "platform/scene/MeshRenderer.h"

namespace Engine {

void MeshRenderer::OnEnable() {
    registryIndex = static_cast<int>(active.size());
    active.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (registryIndex < 0 || registryIndex >= static_cast<int>(active.size()) ||
        active[size_t(registryIndex)] != this)
        return;
    // Swap with the last: order does not matter to the renderer, which sorts what needs it.
    MeshRenderer* last = active.back();
    active[size_t(registryIndex)] = last;
    last->registryIndex = registryIndex;
    active.pop_back();
    registryIndex = -1;
}

}  // namespace Engine
