/*
 * Builds a character from primitive shapes hung on pivots, then poses those pivots each frame.
 * Build makes the legs, upper body and head, and hands the resulting Rig to a CharacterPose on the
 * model. While the shared animation switch is on, LateUpdate calls Advance, which measures the
 * distance walked, eases speed and reach, and blends walking, carrying, sitting and catching into
 * pivot angles.
 */
#include "characters/CharacterLook.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterAnimState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/MeshRenderer.h"

using namespace Engine;
using Render::PrimitiveKind;

namespace CharacterLook {

namespace {
bool animated = false;
}

void SetAnimated(bool on) {
    animated = on;
}

bool Animated() {
    return animated;
}

MeshRenderer* Part(Transform* parent, const char* name, PrimitiveKind kind, Color color, Vector3 at,
                   Vector3 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>(kind, color);
    r->offsetScale = size;
    return r;
}

namespace {
Transform* Pivot(Transform* parent, const char* name, Vector3 at) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(at);
    return t;
}

Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
}  // namespace

Rig Build(Transform* model, const Outfit& o) {
    Rig rig;
    const float h = o.height, g = o.girth;
    // At height 1 the hips sit at 0.78 and the shoulders at 1.34; legs, torso and arms are all
    // measured from these two.
    const float hip = 0.78f * h, shoulder = 1.34f * h;

    // Legs: a trouser leg and a shoe on each hip pivot, so a swing turns the whole leg.
    const Color shoe = Darker(o.trousers, 0.55f);
    rig.legL = Pivot(model, "LegL", {-0.12f * g, hip, 0});
    rig.legR = Pivot(model, "LegR", {0.12f * g, hip, 0});
    for (Transform* leg : {rig.legL, rig.legR}) {
        Part(leg, "Leg", PrimitiveKind::Capsule, o.trousers, {0, -hip * 0.47f, 0},
             {0.19f, hip * 0.26f, 0.19f});
        // The shoe's centre is 0.05 above the model's origin, half its 0.1 height, so the sole
        // rests at the feet.
        Part(leg, "Shoe", PrimitiveKind::RoundedBox, shoe, {0, -hip + 0.05f, 0.05f}, {0.19f, 0.1f, 0.3f});
    }

    rig.upper = Pivot(model, "Upper", {});
    rig.torso =
        Part(rig.upper, "Torso", PrimitiveKind::Capsule, o.shirt, {0, (hip + shoulder) * 0.5f + 0.02f, 0},
             {0.52f * g, (shoulder - hip) * 0.62f, 0.36f * g});
    rig.torso->castShadow = true;
    rig.torso->shadowRadius = 0.45f * std::max(1.0f, g);

    // Arms: a sleeve and a hand hanging from each shoulder.
    const float armLength = 0.56f * h;
    rig.armL = Pivot(rig.upper, "ArmL", {-(0.27f * g + 0.07f), shoulder, 0});
    rig.armR = Pivot(rig.upper, "ArmR", {0.27f * g + 0.07f, shoulder, 0});
    for (Transform* arm : {rig.armL, rig.armR}) {
        Part(arm, "Sleeve", PrimitiveKind::Capsule, o.shirt, {0, -armLength * 0.42f, 0},
             {0.15f, armLength * 0.32f, 0.15f});
        Part(arm, "Hand", PrimitiveKind::Sphere, o.skin, {0, -armLength, 0}, {0.15f, 0.15f, 0.15f});
    }

    // The head keeps its size on every body, so faces read the same at a glance.
    const float headSize = 0.46f;
    // Placed by its centre, half a head below the top: at height 1 that is 1.86 - 0.23 = 1.63.
    rig.head = Pivot(rig.upper, "Head", {0, kHeadTop * h - headSize * 0.5f, 0});
    Part(rig.head, "Neck", PrimitiveKind::Cylinder, o.skin, {0, -headSize * 0.5f, 0}, {0.14f, 0.12f, 0.14f});
    Part(rig.head, "Skull", PrimitiveKind::Sphere, o.skin, {}, {headSize, headSize, headSize});
    const Color eye = Color::Hex(0x2B2B33);
    Part(rig.head, "EyeL", PrimitiveKind::Sphere, eye, {-0.085f, 0.07f, 0.19f}, {0.075f, 0.095f, 0.06f});
    Part(rig.head, "EyeR", PrimitiveKind::Sphere, eye, {0.085f, 0.07f, 0.19f}, {0.075f, 0.095f, 0.06f});
    Part(rig.head, "Mouth", PrimitiveKind::RoundedBox, Color::Hex(0xB5524B), {0, -0.04f, 0.215f},
         {0.11f, 0.03f, 0.03f});
    switch (o.hairStyle) {
        case Hair::Short:
            Part(rig.head, "Hair", PrimitiveKind::Sphere, o.hair, {0, 0.11f, -0.07f}, {0.49f, 0.34f, 0.47f});
            break;
        case Hair::Long:
            Part(rig.head, "Hair", PrimitiveKind::Sphere, o.hair, {0, 0.11f, -0.07f}, {0.5f, 0.35f, 0.48f});
            Part(rig.head, "Tail", PrimitiveKind::RoundedBox, o.hair, {0, -0.12f, -0.14f},
                 {0.4f, 0.36f, 0.18f});
            break;
        case Hair::Bald:
            break;
    }
    rig.hatRoot = Pivot(rig.head, "HatRoot", {0, headSize * 0.42f, 0});

    auto* pose = model->gameObject()->AddComponent<CharacterPose>();
    pose->rig = rig;
    // The animator is looked up only here, so it must already be on the model when Build runs;
    // otherwise the pose just walks and breathes.
    pose->animator = model->gameObject()->GetComponent<Animator>();
    return rig;
}

}  // namespace CharacterLook

void CharacterPose::OnEnable() {
    // Dropping the last position keeps the first frame after enabling from counting the distance
    // from the old place as a step.
    hasLast = false;
    speed = 0;
}

void CharacterPose::LateUpdate() {
    if (CharacterLook::Animated()) Advance(Time::deltaTime());
}

void CharacterPose::Advance(float dt) {
    if (carryHash == 0) {
        carryHash = Animator::StringToHash(CharacterAnimationKey::CarryState);
        stateHash = Animator::StringToHash(CharacterAnimationKey::StateType);
    }
    Vector3 at = transform()->position();
    // A frame with no elapsed time would divide by zero below, so speed and phase stay as they
    // were.
    if (dt > 1e-5f) {
        float moved = 0;
        if (hasLast) {
            Vector3 d = at - lastPosition;
            // Only ground distance counts; rising or falling does not swing the legs.
            moved = std::sqrt(d.x * d.x + d.z * d.z);
            // A jump (pooled and placed elsewhere, a teleport) is not a step.
            if (moved > 2.0f) moved = 0;
        }
        float now = moved / dt;
        // Closes a share of the gap each frame: at 60 frames a second, 12/60 = 0.2 of it. The cap
        // at 1 stops a long frame from overshooting.
        speed += (now - speed) * std::min(1.0f, dt * 12.0f);
        // Phase follows distance, not time: 0.65 units at the default stride of 1.3 is half a
        // turn. The fmod keeps it within one turn.
        phase = std::fmod(phase + moved * (2.0f * Mathf::PI / stride), 2.0f * Mathf::PI);
    }
    lastPosition = at;
    hasLast = true;

    Animator* a = animator.Get();
    int carry = a ? a->GetInteger(carryHash) : 0;
    bool sitting = a && a->GetInteger(stateHash) == static_cast<int>(CharacterAnimState::Sit);
    bool catching = a && a->IsPlaying("Catch");
    // Only a carried product raises both arms; with the net they keep swinging.
    float wantReach = carry == static_cast<int>(CarryingState::Product) ? 1.0f : 0.0f;
    reach += (wantReach - reach) * std::min(1.0f, dt * 10.0f);

    // Half of fullSwingSpeed, 1.75 by default, gives half the swing; faster than full speed widens
    // it no further.
    float k = std::clamp(speed / fullSwingSpeed, 0.0f, 1.0f);
    // A standing swing settles back to the rest pose rather than freezing mid-stride.
    if (k < 0.05f) phase *= std::max(0.0f, 1.0f - dt * 6.0f);
    float s = std::sin(phase);
    float leg = s * legSwing * k;
    // The opposite sign makes each arm swing against the leg on its own side.
    float arm = -s * armSwing * k;
    // Idle: a slow breath in the arms.
    float breath = std::sin(Time::time() * 2.2f) * 2.5f * (1.0f - k);

    if (sitting) {
        rig.legL->SetLocalEulerAngles({-80, 0, 0});
        rig.legR->SetLocalEulerAngles({-80, 0, 0});
    } else {
        rig.legL->SetLocalEulerAngles({leg, 0, 0});
        rig.legR->SetLocalEulerAngles({-leg, 0, 0});
    }
    float armL = arm + breath, armR = -arm + breath;
    // Negative angles turn a hanging limb forward. The swing fades out as the reach fades in: at
    // reach 0.5, half the swing remains on top of 35 degrees forward.
    float held = -carryReach * reach;
    armL = armL * (1.0f - reach) + held;
    armR = armR * (1.0f - reach) + held;
    // Applied after the carry blend so that it replaces it: the right arm goes from 0 to -150
    // degrees at mid-clip and back to 0 at the end.
    if (catching) armR = -150.0f * std::sin(Mathf::PI * std::clamp(a->normalizedTime(), 0.0f, 1.0f));
    // Carrying arms close in a little, round the stack.
    rig.armL->SetLocalEulerAngles({armL, 0, -6.0f * reach});
    rig.armR->SetLocalEulerAngles({armR, 0, 6.0f * reach});
    // The body rises a touch at each stride's push.
    rig.upper->SetLocalPosition({0, std::fabs(s) * 0.05f * k, 0});
}
