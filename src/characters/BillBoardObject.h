#pragma once
// Keeps an object (a label, an icon above a station) facing the map's camera, and with
// billBoardSize grows it with the camera's distance so it reads the same size on screen:
// local scale = rootScale × squared distance / 10000 (1 at 100 units).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class BillBoardObject : public Engine::Behaviour {
public:
    // Authored.
    bool billBoardSize = false;
    Engine::Vector3 rootScale = Engine::Vector3::one();

    void Update() override;
};
