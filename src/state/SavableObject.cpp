/*
 * Looks up the object's DataIdentifier and reuses it while it lives.
 */
#include "state/SavableObject.h"

#include "platform/core/GameObject.h"

DataIdentifier* SavableObject::Identifier() {
    if (!identifier) identifier = Engine::Ref<DataIdentifier>(GetComponent<DataIdentifier>());
    return identifier.Get();
}
