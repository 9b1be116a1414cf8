#pragma once
// How an object looks: one generated primitive placed relative to the object's transform, in a
// flat colour, optionally with a soft blob shadow on the floor under it. Templates describe their
// looks as data with these (an object made of several shapes has one child per shape).
//
// Enabled renderers of active objects are kept in one registry (joined in OnEnable, left in
// OnDisable), so drawing walks only what is visible and allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine {

class MeshRenderer : public Behaviour {
public:
    // Objects on the world layer are drawn by the main camera; objects on any other layer only by
    // a UI model view of that layer (a character posing in a screen).
    static constexpr int kWorldLayer = 0;
    static constexpr int kModelViewLayer = 5;

    MeshRenderer() = default;
    MeshRenderer(Render::PrimitiveKind k, Color c) : kind(k), color(c) {}

    Render::PrimitiveKind kind = Render::PrimitiveKind::Box;
    Color color = Color::white();  // alpha < 1 draws translucent
    // Placement of the primitive relative to the transform (in its local space).
    Vector3 offsetPosition;
    Quaternion offsetRotation;
    Vector3 offsetScale = Vector3::one();
    bool visible = true;  // hidden without leaving the registry (blinking, fading tricks)
    bool unlit = false;   // flat colour, no lighting
    // A blob shadow on the floor (at y = shadowHeight) under the transform's position.
    bool castShadow = false;
    float shadowRadius = 0.5f;
    float shadowOpacity = 0.35f;
    float shadowHeight = 0.01f;

    void SetOffset(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
        offsetPosition = position;
        offsetRotation = Quaternion::Euler(eulerDegrees);
        offsetScale = scale;
    }

    // Enabled renderers on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& Active() { return active; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<MeshRenderer*> active;
    int registryIndex = -1;
};

}  // namespace Engine
