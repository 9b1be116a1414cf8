#pragma once
// Templates of the world-following widgets spawned during play (see TransformFollowerUI): the
// tutorial pointer, the "drag to move" hand and the emoji bubble. Each Register call registers
// (or replaces) its template and returns it; Find-or-register through the accessors.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/RectTransform.h"

namespace FollowerTemplates {

inline constexpr const char* kTutorialPointer = "UI/TutorialPointer";
inline constexpr const char* kTutorialHand = "UI/TutorialHand";
inline constexpr const char* kEmojiBubble = "UI/EmojiBubble";

// A bold arrow pointing down at its point, bobbing.
const Engine::Template* RegisterTutorialPointer();
// A pointing hand whose fingertip sits on its point.
const Engine::Template* RegisterTutorialHand();
// A round white bubble with an EmojiUI face: Happy, NeedCash, Stolen.
const Engine::Template* RegisterEmojiBubble();

const Engine::Template* TutorialPointer();
const Engine::Template* TutorialHand();
const Engine::Template* EmojiBubble();

}  // namespace FollowerTemplates

// Moves a widget up and down by `height` every `period` seconds of unscaled time, so a pointer
// keeps drawing the eye while the game is paused. Looks only.
class PointerBob : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> target;
    Engine::Vector2 restPosition;
    float height = 22.0f;
    float period = 0.8f;

    void Update() override;
};
