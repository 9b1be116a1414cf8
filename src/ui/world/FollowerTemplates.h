#pragma once
// The world-following widgets spawned on the HUD's follower layer (see TransformFollowerUI): a
// buy zone's price tag, a container's fill count, a customer's order bubble, a character's emoji
// bubble, the tutorial pointer and the "drag to move" hand. Sizes are in the HUD's reference
// units (720 x 1280), large enough to read on a phone. Each Register call registers (or replaces)
// its template and returns it; Find-or-register through the accessors.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/RectTransform.h"
#include "ui/world/TransformFollowerUI.h"

namespace FollowerTemplates {

inline constexpr std::string_view kPriceLabel = "UI/PriceLabel";    // RequirementUI: coin and amount
inline constexpr std::string_view kFillLabel = "UI/FillLabel";      // RequirementUI: icon and "n/m"
inline constexpr std::string_view kOrderBubble = "UI/OrderBubble";  // RequirementUI in a speech bubble
inline constexpr std::string_view kEmojiBubble = "UI/EmojiBubble";  // EmojiUI
inline constexpr std::string_view kTutorialPointer = "UI/TutorialPointer";  // bobbing arrow
inline constexpr std::string_view kTutorialHand = "UI/TutorialHand";        // pointing hand
inline constexpr std::string_view kThiefMarker = "UI/ThiefMarker";          // EdgeMarkerUI: a running thief

// Every template above. Idempotent.
void RegisterAll();

// A bold arrow pointing down at its point, bobbing.
const Engine::Template* RegisterTutorialPointer();
// A pointing hand whose fingertip sits on its point.
const Engine::Template* RegisterTutorialHand();
// A round white bubble with an EmojiUI face: Happy, NeedCash, Stolen.
const Engine::Template* RegisterEmojiBubble();
// A red arrow over a running thief; at the screen's edge, with the thief's face, while it is out
// of view.
const Engine::Template* RegisterThiefMarker();

const Engine::Template* TutorialPointer();
const Engine::Template* TutorialHand();
const Engine::Template* EmojiBubble();
const Engine::Template* ThiefMarker();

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

// A follower that never leaves the screen: over its target (lifted by `lift`, its arrow pointing
// down at it) while the target is in view, else held inside the screen's edge with its arrow
// pointing the way to the target and its badge shown. The arrow bobs along the way it points.
class EdgeMarkerUI : public TransformFollowerUI {
public:
    Engine::Ref<Engine::UI::RectTransform> arrow;  // points up at rotation 0
    Engine::Ref<Engine::GameObject> badge;         // shown only at the edge
    float lift = 130.0f;
    float margin = 70.0f;      // from the left, right and bottom edges
    float topMargin = 190.0f;  // below the HUD's top bar
    float bob = 14.0f;
    float bobPeriod = 0.7f;

    bool AtEdge() const { return atEdge; }

    void LateUpdate() override;

private:
    bool atEdge = false;
};
