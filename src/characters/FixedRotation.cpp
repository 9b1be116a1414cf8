/*
 * Sets the authored world rotation again on each Update, undoing any turn inherited from the
 * parent.
 */
#include "characters/FixedRotation.h"

#include "platform/core/Transform.h"

void FixedRotation::Update() {
    transform()->SetRotation(Engine::Quaternion::Euler(worldRotation));
}
