#include "characters/BillBoardObject.h"

#include "platform/camera/CameraBrain.h"
#include "platform/core/Transform.h"

void BillBoardObject::Update() {
    // The map camera is the rig's brain object (the drawing camera sits on it).
    Engine::CameraBrain* cam = Engine::CameraBrain::Main();
    if (!cam) return;
    Engine::Transform* camT = cam->transform();
    Engine::Transform* t = transform();
    t->SetRotation(camT->rotation());
    if (billBoardSize) {
        const float d2 = (camT->position() - t->position()).sqrMagnitude();
        t->SetLocalScale(rootScale * (d2 / 10000.0f));
    }
}
