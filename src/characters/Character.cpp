/*
 * Passes the stack collector's callbacks on to the animation controller as carrying states, and
 * owns at most one emoji bubble, taken from the bubble layer and recycled when replaced, hidden or
 * when the character itself is recycled.
 */
#include "characters/Character.h"

#include "characters/EmojiBubble.h"
#include "platform/core/GameObject.h"

void Character::Awake() {
    RegisterEvents();
}

void Character::RegisterEvents() {
    if (StackCollector* c = stackCollector.Get()) {
        c->OnCollectObject.Add(this, &Character::OnCollectObject);
        c->OnEmptyObject.Add(this, &Character::OnEmptyObject);
    }
}

void Character::ChangeCarryingState(CarryingState state) {
    if (CharacterAnimationController* a = animationController.Get()) a->ChangeCarryingState(state);
}

void Character::OnCollectObject() {
    ChangeCarryingState(CarryingState::Product);
}

void Character::OnEmptyObject() {
    ChangeCarryingState(CarryingState::None);
}

void Character::ChangeEmoji(EmojiType emojiType) {
    // The old bubble goes first, so it disappears even when no layer or new bubble is available.
    HideEmoji();
    IEmojiBubbleLayer* layer = EmojiBubbles::Layer();
    if (!layer) return;
    RecylableObject* bubble = layer->SpawnControlPositionUI(emojiTemplate, emojiFollowTarget.Get());
    if (!bubble) return;
    currentEmoji = bubble;
    if (auto* picture = bubble->GetComponent<IEmojiBubble>()) picture->SetEmoji(emojiType);
}

void Character::HideEmoji() {
    if (RecylableObject* bubble = currentEmoji.Get()) bubble->Recyle();
    // Forgetting the bubble keeps a second call from recycling it again.
    currentEmoji = nullptr;
}

void Character::Recyle() {
    RecylableObject::Recyle();
    HideEmoji();
}
