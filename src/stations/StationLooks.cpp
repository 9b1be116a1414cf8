/*
 * Builds the primitives, floor marks and animator controllers that stations are dressed with, and
 * drives two small behaviours that read a station's state and show it. Floor marks go through the
 * same path as solid shapes, while miniatures hand the product's own look to the product shape
 * builder. The lamp and the motion only look at an animator or a container each frame and write
 * colours and local transforms, so removing them would not change how a station works.
 */
#include "stations/StationLooks.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterLook.h"
#include "characters/ProductData.h"
#include "characters/ProductShapes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "stations/ManufacturingMachineAnimationController.h"
#include "stations/PackagingBoxAnimation.h"

using namespace Engine;

namespace StationLooks {

MeshRenderer* Shape(Transform* parent, const std::string& name, Render::PrimitiveKind kind, Color color,
                    Vector3 at, Vector3 size, bool shadow) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>(kind, color);
    // The size goes on the renderer so the object keeps scale one for anything placed under it.
    r->offsetScale = size;
    r->castShadow = shadow;
    // Half the wider floor side: a box 0.62 by 0.46 gets a radius of 0.31.
    r->shadowRadius = 0.5f * std::max(size.x, size.z);
    return r;
}

MeshRenderer* FloorMark(Transform* parent, const std::string& name, Color color, Vector3 at, Vector2 size,
                        bool round) {
    // The caller's height is ignored: the mark lies 0.015 above the parent's origin, and size.y
    // becomes the depth along z.
    MeshRenderer* r = Shape(parent, name, round ? Render::PrimitiveKind::Disc : Render::PrimitiveKind::Plane,
                            color, {at.x, 0.015f, at.z}, {size.x, 1, size.y});
    r->unlit = true;
    return r;
}

Transform* Miniature(Transform* parent, const std::string& name, const ProductData* kind, Vector3 at,
                     float scale) {
    if (!kind) return nullptr;
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(at);
    ProductShapes::Build(t, kind->Look, scale);
    return t;
}

std::shared_ptr<const AnimatorController> MachineController() {
    // Built on the first call and then shared by every caller, so it is handed out as const.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddClip("Idle", 1.0f, true);
        c->AddClip("Working", 0.6f, true);
        c->AddTransition(ManufacturingMachineAnimationController::StartManufacture, "Working");
        c->AddTransition(ManufacturingMachineAnimationController::StopManufacture, "Idle");
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> BoxController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddClip(PackagingBoxAnimation::OpenClip, 1.0f, true);
        c->AddClip(PackagingBoxAnimation::CloseClip, 0.3f, false);
        c->AddTransition(PackagingBoxAnimation::OpenTrigger, PackagingBoxAnimation::OpenClip);
        c->AddTransition(PackagingBoxAnimation::CloseTrigger, PackagingBoxAnimation::CloseClip);
        return c;
    }();
    return controller;
}

}  // namespace StationLooks

void StationLamp::LateUpdate() {
    MeshRenderer* r = lamp.Get();
    Animator* a = animator.Get();
    if (r && a) r->color = a->IsPlaying(onClip) ? onColor : offColor;
}

bool StationMotion::Working() const {
    // An assigned animator decides alone; the container is asked only when there is none.
    if (Animator* a = animator.Get()) return a->IsPlaying(workClip);
    if (ProductContainer* c = container.Get()) return c->CanPushProduct();
    return false;
}

void StationMotion::LateUpdate() {
    if (CharacterLook::Animated()) Advance(Time::deltaTime());
}

void StationMotion::Advance(float dt) {
    float target = Working() ? 1.0f : 0.0f;
    // Closes a share of the remaining gap: at dt 0.1, work goes 0, 0.4, 0.64. The cap at 1 stops a
    // frame longer than 0.25 s from overshooting.
    work += (target - work) * std::min(1.0f, dt * 4.0f);
    angle = std::fmod(angle + spinSpeed * work * dt, 360.0f);
    // Time scaled by work, so the bob slows down with the station and resumes from the same phase.
    clock += dt * work;
    if (Transform* r = rotor.Get()) r->SetLocalEulerAngles({0, angle, 0});
    if (Transform* i = icon.Get()) {
        // The rest position is taken on the first advance, so the icon must be in place by then;
        // later moves made elsewhere are overwritten.
        if (!rested) {
            iconRest = i->localPosition();
            rested = true;
        }
        float bob = std::fabs(std::sin(clock * 5.0f)) * bobHeight * work;
        i->SetLocalPosition(iconRest + Vector3{0, bob, 0});
    }
}
