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
#include "stations/ProductContainer.h"

struct ProductData;

namespace StationLooks {

// A child named `name` under `parent` drawing `kind` of `size` (world units) centred at `at`.
Engine::MeshRenderer* Shape(Engine::Transform* parent, const std::string& name,
                            Engine::Render::PrimitiveKind kind, Engine::Color color, Engine::Vector3 at,
                            Engine::Vector3 size, bool shadow = false);
// A flat translucent mark on the floor (trading areas, waiting places).
Engine::MeshRenderer* FloorMark(Engine::Transform* parent, const std::string& name, Engine::Color color,
                                Engine::Vector3 at, Engine::Vector2 size, bool round = false);

// A small copy of `kind`'s shape standing at `at`, `scale` times a product's size; null without a kind.
Engine::Transform* Miniature(Engine::Transform* parent, const std::string& name, const ProductData* kind,
                             Engine::Vector3 at, float scale);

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

// The moving parts of a station while it works: a rotor that spins about its up axis and an icon
// that bobs. Working is the animator playing `workClip` (machines) or, with no animator, the
// container having room (creators, which fill it while it has). Off the work they ease to rest.
// Still unless CharacterLook::Animated().
class StationMotion : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string workClip = "Working";
    Engine::Ref<ProductContainer> container;
    Engine::Ref<Engine::Transform> rotor;
    Engine::Ref<Engine::Transform> icon;
    float spinSpeed = 360.0f;  // degrees a second at full work
    float bobHeight = 0.08f;

    bool Working() const;
    void LateUpdate() override;
    void Advance(float deltaSeconds);

private:
    float work = 0;  // eased 0..1
    float angle = 0;
    float clock = 0;
    Engine::Vector3 iconRest;
    bool rested = false;
};
