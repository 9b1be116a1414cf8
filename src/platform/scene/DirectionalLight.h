#pragma once
// The scene's sun: light travels along its transform's forward axis. Also carries the sky
// (ambient, lighting up-facing surfaces) and ground (bounce, down-facing surfaces) colours, so a
// scene's whole lighting is one component. The first enabled light is the one drawn.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Engine {

class DirectionalLight : public Behaviour {
public:
    Color color = Color::Hex(0xFFF4E0);
    float intensity = 0.55f;
    Color ambientColor = Color::Hex(0x8C93A8);
    Color groundColor = Color::Hex(0x8C8078);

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
