#pragma once
// The emoji bubble over a character's head is a world-following UI widget: the follower layer of
// the HUD spawns it from the pool and keeps it over a point of the character, and the widget
// shows one picture per EmojiType. Characters need only these calls; the UI implements them
// (the layer registers itself with SetLayer), and with no layer registered no bubble shows.
#include "characters/CharacterAnimState.h"
#include "foundation/RecylableObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

// On the bubble widget's object.
class IEmojiBubble {
public:
    virtual ~IEmojiBubble() = default;
    // Shows the picture at index `type`.
    virtual void SetEmoji(EmojiType type) = 0;
};

// The follower layer: spawns a widget from the pool that follows `followTarget` on screen.
class IEmojiBubbleLayer {
public:
    virtual ~IEmojiBubbleLayer() = default;
    virtual RecylableObject* SpawnControlPositionUI(const Engine::Template* tmpl,
                                                    Engine::Transform* followTarget) = 0;
};

class EmojiBubbles {
public:
    // `layer` must implement IEmojiBubbleLayer; it is forgotten when destroyed.
    static void SetLayer(Engine::Behaviour* layer) { current = layer; }
    static IEmojiBubbleLayer* Layer() { return dynamic_cast<IEmojiBubbleLayer*>(current.Get()); }

private:
    static inline Engine::Ref<Engine::Behaviour> current;
};
