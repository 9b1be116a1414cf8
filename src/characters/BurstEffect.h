#pragma once
// A short pooled effect: its parts spring out from the centre, swell and shrink away, then the
// effect goes back to its pool. Used where a character vanishes (a puff of smoke) or is caught
// (a burst of stars).
#include <vector>

#include "foundation/RecylableObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class BurstEffect : public RecylableObject {
public:
    struct Part {
        Engine::Ref<Engine::Transform> transform;
        Engine::Vector3 from;  // local position at the start
        Engine::Vector3 to;    // local position at the end
        float size = 1.0f;     // the largest scale it reaches
    };
    // Authored.
    std::vector<Part> parts;
    float time = 0.6f;  // the whole effect, seconds of game time

    // Every spawn plays it from the start and sends it back after `time`.
    void OnSpawn() override;
    void Awake() override;
};
