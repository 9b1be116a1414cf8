/*
 * Fades widgets by setting their starting alpha at once and then running linear tweens to the
 * target. FadeAll stops what already runs on the object, then passes it and its direct children to
 * Fade, which treats text, outline and image separately.
 */
#include "ui/effects/AnimHelper.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/effects/EffectTweens.h"

void AnimHelper::Fade(Engine::GameObject* obj, float originalAlpha, float targetAlpha, float time) {
    // The name check covers this object alone: FadeAll still fades the children of a "non_fade"
    // parent.
    if (!obj || obj->name().find("non_fade") != std::string::npos) return;
    if (auto* text = obj->GetComponent<Engine::UI::Text>()) {
        // Fading from 0 to 1 over 0.4 seconds jumps to 0 here and stands at 0.5 after 0.2 seconds.
        text->color.a = originalAlpha;
        EffectTweens::Alpha(text, targetAlpha, time).SetEase(Engine::Ease::Linear);
        // The text's outline is its outline effect.
        Engine::Ref<Engine::UI::Text> ref(text);
        text->outlineColor.a = originalAlpha;
        // The getter, the setter and the liveness test all go through the Ref, so the tween can
        // outlast the text without touching it.
        Engine::TweenManager::Instance()
            .To([ref] { return ref ? ref->outlineColor.a : 0.0f; },
                [ref](float v) {
                    if (ref) ref->outlineColor.a = v;
                },
                targetAlpha, time)
            .SetTarget(obj)
            .SetLiveness([ref] { return static_cast<bool>(ref); })
            .SetEase(Engine::Ease::Linear);
    }
    if (auto* image = obj->GetComponent<Engine::UI::Image>()) {
        image->color.a = originalAlpha;
        EffectTweens::Alpha(image, targetAlpha, time).SetEase(Engine::Ease::Linear);
    }
}

void AnimHelper::FadeAll(Engine::GameObject* obj, float originalAlpha, float targetAlpha, float time) {
    if (!obj) return;
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    // The outline tween is targeted at the object itself, so this call stops it; an older fade
    // left running would write the same alpha as the new one.
    tweens.Kill(obj);
    tweens.Kill(obj->transform());
    if (auto* text = obj->GetComponent<Engine::UI::Text>()) tweens.Kill(text);
    if (auto* image = obj->GetComponent<Engine::UI::Image>()) tweens.Kill(image);
    Fade(obj, originalAlpha, targetAlpha, time);
    Engine::Transform* t = obj->transform();
    // Grandchildren are not reached.
    for (int i = 0; i < t->childCount(); ++i)
        Fade(t->GetChild(i)->gameObject(), originalAlpha, targetAlpha, time);
}
