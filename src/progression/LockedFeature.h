#pragma once
// What a buy zone guards: a scene object hidden while its zone is unpaid. Its navigation-mesh
// obstacles are switched on only once the body has grown, so bots route round the feature only
// when it is really there.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/tween/Tween.h"

class LockedFeature : public Engine::Behaviour {
public:
    static constexpr float kGrowTime = 0.5f;

    // Authored: the visible body that grows when the feature is revealed.
    Engine::Ref<Engine::Transform> mainRender;
    // Every obstacle among the feature's children (GetNeccessaryComponents).
    std::vector<Engine::Ref<Engine::NavMeshObstacle>> obstacles;

    // Bought just now: shown, the body grows from nothing, then the obstacles go on.
    void FirstUnlock();
    // Bought earlier: shown at full size with its obstacles on.
    void Unlock();
    // Not bought: hidden (its obstacles with it).
    void Lock();
    void TurnOnOffNavmeshObstacle(bool value);
    // Collects every navigation-mesh obstacle under the feature's object, inactive ones included.
    void GetNeccessaryComponents();

private:
    Engine::Tween growTween;
};
