#pragma once
// The common base of the player and every bot: a pooled object with an animation controller, a
// stack collector whose carrying drives the carrying pose, and an emoji bubble that can float
// above its head (see EmojiBubble.h).
#include "characters/CharacterAnimState.h"
#include "characters/CharacterAnimationController.h"
#include "characters/StackCollector.h"
#include "foundation/RecylableObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

class Character : public RecylableObject {
public:
    // Authored.
    Engine::Ref<CharacterAnimationController> animationController;
    Engine::Ref<StackCollector> stackCollector;
    const Engine::Template* emojiTemplate = nullptr;   // the bubble to spawn
    Engine::Ref<Engine::Transform> emojiFollowTarget;  // the point above the head it follows

    StackCollector* Collector() const { return stackCollector.Get(); }
    CharacterAnimationController* AnimationController() const { return animationController.Get(); }

    // Creation: RegisterEvents().
    void Awake() override;

    virtual void OnCollectObject();
    virtual void OnEmptyObject();

    // Replaces a shown bubble with a new one showing `emojiType`.
    void ChangeEmoji(EmojiType emojiType);
    void HideEmoji();
    // The bubble now shown, or null.
    RecylableObject* CurrentEmoji() const { return currentEmoji.Get(); }

    // Back to the pool, bubble and all.
    void Recyle() override;

protected:
    // Subscribes to the collector's callbacks, once, to the collector assigned at creation.
    // Overrides call the base first.
    virtual void RegisterEvents();

    void ChangeCarryingState(CarryingState state);

private:
    Engine::Ref<RecylableObject> currentEmoji;
};
