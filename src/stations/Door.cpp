#include "stations/Door.h"

#include "foundation/TransformExtension.h"
#include "platform/tween/TransformTweens.h"

using Engine::Tweening::DOLocalMove;
using Engine::Tweening::DORotate;

void Door::Start() {
    CloseAtOnce();
}

void Door::OnTriggerEnter(Engine::Collider*) {
    if (numInside <= 0) Open();
    ++numInside;
}

void Door::OnTriggerExit(Engine::Collider*) {
    --numInside;
    if (numInside <= 0) Close();
}

void Door::StopTweens() {
    leftDoorTween.Kill();
    rightDoorTween.Kill();
}

void DoorOpening::Open() {
    StopTweens();
    if (auto* l = leftDoor.Get()) leftDoorTween = DORotate(l, {0, angle, 0}, timeDo);
    if (auto* r = rightDoor.Get()) rightDoorTween = DORotate(r, {0, -angle, 0}, timeDo);
}

void DoorOpening::Close() {
    StopTweens();
    if (auto* l = leftDoor.Get()) leftDoorTween = DORotate(l, {0, 0, 0}, timeDo);
    if (auto* r = rightDoor.Get()) rightDoorTween = DORotate(r, {0, 0, 0}, timeDo);
}

void DoorOpening::CloseAtOnce() {
    StopTweens();
    if (auto* l = leftDoor.Get()) l->SetEulerAngles({0, 0, 0});
    if (auto* r = rightDoor.Get()) r->SetEulerAngles({0, 0, 0});
}

namespace {
Engine::Tween SlideTo(Engine::Transform* leaf, float x, float time) {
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

void DoorSliding::CloseAtOnce() {
    StopTweens();
    if (auto* l = leftDoor.Get()) NuxExtension::TransformExtension::SetXLocalPos(l, 0);
    if (auto* r = rightDoor.Get()) NuxExtension::TransformExtension::SetXLocalPos(r, 0);
}
