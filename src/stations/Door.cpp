/*
 * Turns the count of bodies in the trigger into Open and Close calls, which each door kind carries
 * out as tweens on its two leaves. Every movement, and the instant shutting in Start, first kills
 * the running tweens, so an old one does not go on pulling at a leaf. Openness is measured on the
 * left leaf alone.
 */
#include "stations/Door.h"

#include <algorithm>
#include <cmath>

#include "foundation/TransformExtension.h"
#include "platform/tween/TransformTweens.h"

using Engine::Tweening::DOLocalMove;
using Engine::Tweening::DOLocalRotate;

void Door::Start() {
    CloseAtOnce();
}

void Door::OnTriggerEnter(Engine::Collider*) {
    // Tested before counting, so a second body entering while the count is 1 does not start the
    // swing again.
    if (numInside <= 0) Open();
    ++numInside;
}

void Door::OnTriggerExit(Engine::Collider*) {
    --numInside;
    // With two inside, the first exit leaves 1 and does nothing; the second leaves 0 and closes.
    if (numInside <= 0) Close();
}

void Door::StopTweens() {
    leftDoorTween.Kill();
    rightDoorTween.Kill();
}

void DoorOpening::Open() {
    StopTweens();
    if (auto* l = leftDoor.Get()) leftDoorTween = DOLocalRotate(l, {0, angle, 0}, timeDo);
    if (auto* r = rightDoor.Get()) rightDoorTween = DOLocalRotate(r, {0, -angle, 0}, timeDo);
}

void DoorOpening::Close() {
    StopTweens();
    if (auto* l = leftDoor.Get()) leftDoorTween = DOLocalRotate(l, {0, 0, 0}, timeDo);
    if (auto* r = rightDoor.Get()) rightDoorTween = DOLocalRotate(r, {0, 0, 0}, timeDo);
}

void DoorOpening::CloseAtOnce() {
    StopTweens();
    if (auto* l = leftDoor.Get()) l->SetLocalRotation(Engine::Quaternion::identity());
    if (auto* r = rightDoor.Get()) r->SetLocalRotation(Engine::Quaternion::identity());
}

float DoorOpening::Openness() const {
    const auto* l = leftDoor.Get();
    // No left leaf, or no angle to travel, reads as shut; this also keeps the division below from
    // dividing by zero.
    if (!l || angle == 0) return 0;
    return std::clamp(
        Engine::Quaternion::Angle(Engine::Quaternion::identity(), l->localRotation()) / std::fabs(angle),
        0.0f, 1.0f);
}

namespace {
Engine::Tween SlideTo(Engine::Transform* leaf, float x, float time) {
    // Start from the present position so that the slide changes x and keeps the other two
    // coordinates.
    Engine::Vector3 p = leaf->localPosition();
    p.x = x;
    return DOLocalMove(leaf, p, time);
}
}  // namespace

void DoorSliding::Open() {
    StopTweens();
    if (auto* l = leftDoor.Get()) leftDoorTween = SlideTo(l, -distance, timeDo);
    if (auto* r = rightDoor.Get()) rightDoorTween = SlideTo(r, distance, timeDo);
}

void DoorSliding::Close() {
    StopTweens();
    if (auto* l = leftDoor.Get()) leftDoorTween = SlideTo(l, 0, timeDo);
    if (auto* r = rightDoor.Get()) rightDoorTween = SlideTo(r, 0, timeDo);
}

float DoorSliding::Openness() const {
    const auto* l = leftDoor.Get();
    if (!l || distance == 0) return 0;
    // The left leaf slides towards negative x, hence the absolute values: x = -0.5 with distance 1
    // gives 0.5.
    return std::clamp(std::fabs(l->localPosition().x) / std::fabs(distance), 0.0f, 1.0f);
}

void DoorSliding::CloseAtOnce() {
    StopTweens();
    if (auto* l = leftDoor.Get()) NuxExtension::TransformExtension::SetXLocalPos(l, 0);
    if (auto* r = rightDoor.Get()) NuxExtension::TransformExtension::SetXLocalPos(r, 0);
}
