#pragma once
// The "drag to move" hint: a hand that glides along a looping path until the player first moves
// the joystick, then goes for the rest of the scene's life. With an identity (a DataIdentifier on
// its object) it remembers that move ("IS_SHOWED_TUTORIAL" + UniqueID) and never shows again on
// that save; a save that has earned coins has moved too. The hand is a world point; its picture is
// a follower widget over that point.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

class TransformFollowerUI;

class MovingTutorial : public Engine::Behaviour {
public:
    // Input within this much of zero on both axes (a finger resting on the stick) keeps the hand.
    static constexpr float kInputDeadZone = 0.01f;

    // Authored.
    float time = 2.0f;                                  // seconds of one pass along the path
    Engine::Ref<Engine::Transform> hand;                // the moving marker
    std::vector<Engine::Ref<Engine::Transform>> paths;  // their local positions are the path, in order
    const Engine::Template* handTemplate = nullptr;     // the hand's picture, a TransformFollowerUI

    TransformFollowerUI* HandPicture() const;

    // Starts the loop and listens to the joystick.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnChangeMoveInput(Engine::Vector2 input);
    // Moved on this save: stored, or coins earned. Always false without an identity.
    bool HasMoved() const;

private:
    Engine::Tween handTween;
    Engine::Ref<TransformFollowerUI> handPicture;
    std::string MovedKey() const;
};
