#pragma once
// A vehicle that drives up to a parking place and away again: the car customer's car, the map
// car's and the transit car's. Coming places it at comingPos and drives it to stayingPos; leaving
// drives it to leavePos (in-back easing, so it pulls back before it goes) and hides it. A new move
// kills the running one without its completion.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

class Car : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Transform> comingPos;
    Engine::Ref<Engine::Transform> stayingPos;
    Engine::Ref<Engine::Transform> leavePos;
    float timeMoveCar = 1.5f;

    // True while driving in.
    bool IsMoving() const { return isMoving; }

    // Activates the car; instantly puts it at stayingPos at once (no completion), otherwise it
    // drives in from comingPos and `finish` runs on arrival.
    virtual void Come(bool instantly, std::function<void()> finish = {});
    // Drives to leavePos, deactivates the car, then runs `finish`.
    virtual void Leave(std::function<void()> finish = {});
    void Hide();

private:
    Engine::Tween moveTween;
    std::function<void()> pendingFinish;  // the running move's completion
    bool isMoving = false;
};
