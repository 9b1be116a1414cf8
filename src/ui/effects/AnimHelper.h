#pragma once
// Fades a widget's text, outline and image together; FadeAll also its direct children.
#include "platform/core/GameObject.h"

class AnimHelper {
public:
    // Nothing for an object whose name holds "non_fade".
    static void Fade(Engine::GameObject* obj, float originalAlpha, float targetAlpha, float time);
    // Kills the object's own tweens first.
    static void FadeAll(Engine::GameObject* obj, float originalAlpha, float targetAlpha, float time);
};
