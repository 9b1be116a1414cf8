#pragma once
// The body every character wears, built from primitives: legs and arms on pivots at the hips and
// shoulders, a torso, and a head with a face, hair and a hat anchor on top. CharacterPose swings
// the limbs with the speed the character moves at and holds the arms out while it carries.
//
// The parts are looks only: no collider, agent or trading volume hangs on them, so any character
// can change its body without changing how it plays.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine {
class MeshRenderer;
}

namespace CharacterLook {

enum class Hair { Short, Long, Bald };

struct Outfit {
    Engine::Color shirt = Engine::Color::Hex(0x3D7BD9);
    Engine::Color skin = Engine::Color::Hex(0xF2C7A5);
    Engine::Color trousers = Engine::Color::Hex(0x37474F);
    Engine::Color hair = Engine::Color::Hex(0x4E342E);
    Hair hairStyle = Hair::Short;
    float height = 1.0f;  // scales the body's heights (the head keeps its size)
    float girth = 1.0f;   // scales the torso's width and depth
};

// Looks that move on their own (limbs, machines' moving parts) move only while this is on: a run
// without a window never spends time on them. Off until the window opens.
void SetAnimated(bool on);
bool Animated();

// Where the parts of a built body are.
struct Rig {
    Engine::Transform* upper = nullptr;  // torso, arms and head: what bobs with the step
    Engine::Transform* legL = nullptr;   // pivots at the hips, legs hanging down (-y)
    Engine::Transform* legR = nullptr;
    Engine::Transform* armL = nullptr;  // pivots at the shoulders
    Engine::Transform* armR = nullptr;
    Engine::Transform* head = nullptr;     // the head's centre
    Engine::Transform* hatRoot = nullptr;  // on top of the head: hats are put on here
    Engine::MeshRenderer* torso = nullptr;
};

// Top of the head of a body of height one, above the model's origin (the feet).
constexpr float kHeadTop = 1.86f;

// One shape under `parent`: a child `name` drawing `kind` of `size` centred at `at`.
Engine::MeshRenderer* Part(Engine::Transform* parent, const char* name, Engine::Render::PrimitiveKind kind,
                           Engine::Color color, Engine::Vector3 at, Engine::Vector3 size);

// Builds the body under `model` (feet at its origin, facing +z) and adds the CharacterPose that
// moves it, driven by the Animator on `model` if there is one.
Rig Build(Engine::Transform* model, const Outfit& outfit);

}  // namespace CharacterLook

// Moves a built body every frame: legs and arms swing in step with the distance walked (so the
// stride matches the speed and a standing character stands still), arms reach forward while the
// animator's CarryState says the hands hold something, and the net arm swings on "Catch".
// Still unless CharacterLook::Animated().
class CharacterPose : public Engine::Behaviour {
public:
    CharacterLook::Rig rig;
    Engine::Ref<Engine::Animator> animator;
    float stride = 1.3f;          // world units walked per full swing of both legs
    float fullSwingSpeed = 3.5f;  // speed (units a second) at which the swing is widest
    float legSwing = 38.0f;       // degrees either way at full speed
    float armSwing = 30.0f;
    float carryReach = 70.0f;  // degrees forward of hanging down while carrying

    void OnEnable() override;
    void LateUpdate() override;
    // Poses for `deltaSeconds` of game time (LateUpdate calls it with deltaTime).
    void Advance(float deltaSeconds);

    float Phase() const { return phase; }
    float Speed() const { return speed; }

private:
    Engine::Vector3 lastPosition;
    bool hasLast = false;
    float phase = 0;
    float speed = 0;
    float reach = 0;  // 0 hanging .. 1 carrying, eased
    int carryHash = 0;
    int stateHash = 0;
};
