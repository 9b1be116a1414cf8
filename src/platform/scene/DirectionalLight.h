#pragma once
// The scene's sun: light travels along its transform's forward axis and casts shadows. Also
// carries the sky (ambient, lighting up-facing surfaces) and ground (bounce, down-facing
// surfaces) colours, so a scene's whole lighting is one component. The first enabled light is
// the one drawn.
//
// The defaults are a warm afternoon indoors: a soft cream sun, and a warm ambient that keeps
// shadows a lighter, warmer shade of the floor rather than grey.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Engine {

class DirectionalLight : public Behaviour {
public:
    Color color = Color::Hex(0xFFF5E8);
    float intensity = 0.55f;
    Color ambientColor = Color::Hex(0xA9A29A);
    Color groundColor = Color::Hex(0x8A8078);
    float shadowStrength = 0.8f;  // how much of the sun a cast shadow takes away, 0 to 1

    // The way the light travels (the transform's forward axis).
    Vector3 direction() const;
    // Turns the transform so the light travels along `dir`.
    void SetDirection(Vector3 dir);

    static DirectionalLight* main() { return enabledLights.empty() ? nullptr : enabledLights.front(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<DirectionalLight*> enabledLights;
};

}  // namespace Engine
