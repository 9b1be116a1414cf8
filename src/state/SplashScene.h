#pragma once
// The starter of the first scene: at its first frame it loads the map the player was last on.
#include "platform/core/Behaviour.h"

class SplashScene : public Engine::Behaviour {
public:
    void Start() override;
};
