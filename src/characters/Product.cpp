/*
 * Puts a product at its start pose and then grows it in.
 */
#include "characters/Product.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void Product::Place(Engine::Vector3 startPosition, Engine::Vector3 startRotation) {
    Engine::Transform* t = transform();
    t->SetPosition(startPosition);
    t->SetLocalEulerAngles(startRotation);
    // A reused copy may still carry another scale, so it is reset before ScaleUp runs.
    t->SetLocalScale(Engine::Vector3::one());
}

void Product::Init(Engine::Vector3 startPosition, Engine::Vector3 startRotation) {
    Place(startPosition, startRotation);
    ScaleUp();
}
