#pragma once
// The stable identity of a scene object that saves state: its keys are a constant followed by
// UniqueID. Ids come with the maps; ResetID() makes a new one when an object is authored.
#include <string>

#include "platform/core/Behaviour.h"

class DataIdentifier : public Engine::Behaviour {
public:
    std::string UniqueID;

    // A new random 128-bit identifier, as 32 lowercase hexadecimal digits. Authoring only.
    void ResetID();
    static std::string NewID();
};
