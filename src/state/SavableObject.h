#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "state/DataIdentifier.h"

// Base of components that save state under their object's identity.
class SavableObject : public Engine::Behaviour {
public:
    // The DataIdentifier on the same object, found on first use (and again if it was destroyed).
    DataIdentifier* Identifier();

protected:
    Engine::Ref<DataIdentifier> identifier;
};
