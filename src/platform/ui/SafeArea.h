#pragma once
// Keeps its rectangle inside the screen's safe area (clear of notches and rounded corners) by
// anchoring to it; put it on a full-screen child of a root canvas and build the HUD inside it.
// On desktop the safe area is the whole screen.
#include "platform/core/Behaviour.h"

namespace Engine::UI {

class SafeArea : public Behaviour {
public:
    void OnEnable() override { Apply(); }
    void Update() override;

private:
    void Apply();
    uint32_t seenScreen = 0;
};

}  // namespace Engine::UI
