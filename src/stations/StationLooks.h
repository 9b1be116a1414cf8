#pragma once
// How stations look: generated primitives in flat colours, one child object per shape, and the
// animator controllers of the machine and the packaging box. Looks are data; nothing here takes
// part in the game's logic.
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/MeshRenderer.h"

namespace StationLooks {

// A child named `name` under `parent` drawing `kind` of `size` (world units) centred at `at`.
Engine::MeshRenderer* Shape(Engine::Transform* parent, const std::string& name,
                            Engine::Render::PrimitiveKind kind, Engine::Color color, Engine::Vector3 at,
                            Engine::Vector3 size, bool shadow = false);
// A flat translucent mark on the floor (trading areas, waiting places).
Engine::MeshRenderer* FloorMark(Engine::Transform* parent, const std::string& name, Engine::Color color,
                                Engine::Vector3 at, Engine::Vector2 size, bool round = false);

// "Idle" and "Working", switched by the machine's StartManufacture / StopManufacture triggers.
std::shared_ptr<const Engine::AnimatorController> MachineController();
// "Open" and "Close", switched by the box's StartProduction / StopProduction triggers.
std::shared_ptr<const Engine::AnimatorController> BoxController();

}  // namespace StationLooks

// A lamp that shows the colour `onColor` while its animator plays the clip `onClip`: the machine's
// working light.
class StationLamp : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::MeshRenderer> lamp;
    std::string onClip = "Working";
    Engine::Color onColor = Engine::Color::Hex(0x66BB6A);
    Engine::Color offColor = Engine::Color::Hex(0x90A4AE);

    void LateUpdate() override;
};
