/*
 * Wraps one property of an object in a getter and a setter and hands both to the tween manager.
 * The builders share one pattern: a Ref is captured by value and tested on each read, on each
 * write and in the liveness callback, so a tween that outlasts its object leaves it alone. The raw
 * pointer goes to SetTarget, which lets callers kill tweens by object. Ease, loops and clock are
 * left to the caller.
 */
#include "ui/effects/EffectTweens.h"

#include "platform/tween/TweenManager.h"

namespace EffectTweens {

using Engine::Ref;
using Engine::Tween;
using Engine::TweenManager;

// Reads the whole scale again on each step and changes one component, so tweens on different axes
// can run together, as BouncingAnim's do. Writing back a scale saved at the start would undo the
// other axis.
Tween ScaleAxis(Engine::Transform* t, int axis, float end, float duration) {
    Ref<Engine::Transform> ref(t);
    return TweenManager::Instance()
        .To([ref, axis] { return ref ? ref->localScale()[axis] : 0.0f; },
            [ref, axis](float v) {
                if (!ref) return;
                Engine::Vector3 s = ref->localScale();
                s[axis] = v;
                ref->SetLocalScale(s);
            },
            end, duration)
        .SetTarget(t)
        .SetLiveness([ref] { return static_cast<bool>(ref); });
}

Tween AnchorPos(Engine::UI::RectTransform* r, Engine::Vector2 end, float duration) {
    Ref<Engine::UI::RectTransform> ref(r);
    return TweenManager::Instance()
        .To([ref] { return ref ? ref->anchoredPosition() : Engine::Vector2{}; },
            [ref](Engine::Vector2 v) {
                if (ref) ref->SetAnchoredPosition(v);
            },
            end, duration)
        .SetTarget(r)
        .SetLiveness([ref] { return static_cast<bool>(ref); });
}

Tween Alpha(Engine::UI::Graphic* g, float end, float duration) {
    Ref<Engine::UI::Graphic> ref(g);
    return TweenManager::Instance()
        .To([ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float v) {
                if (ref) ref->color.a = v;
            },
            end, duration)
        .SetTarget(g)
        .SetLiveness([ref] { return static_cast<bool>(ref); });
}

Tween Alpha(Engine::MeshRenderer* m, float end, float duration) {
    Ref<Engine::MeshRenderer> ref(m);
    return TweenManager::Instance()
        .To([ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float v) {
                if (ref) ref->color.a = v;
            },
            end, duration)
        .SetTarget(m)
        .SetLiveness([ref] { return static_cast<bool>(ref); });
}

Tween LocalAngleZ(Engine::Transform* t, float degrees, float duration) {
    Ref<Engine::Transform> ref(t);
    // The angle is tweened as a number, read back from the rotation at the start; a swing from
    // +89 to -89 goes through 0 either way, and a full turn is not folded to nothing.
    return TweenManager::Instance()
        .To(
            [ref] {
                if (!ref) return 0.0f;
                float z = ref->localEulerAngles().z;
                // A reading above 180 moves to the negative side, so 271 starts as -89. Left at
                // 271, a swing to 89 would pass through 180 instead of 0.
                return z > 180 ? z - 360 : z;
            },
            [ref](float v) {
                if (!ref) return;
                Engine::Vector3 e = ref->localEulerAngles();
                ref->SetLocalEulerAngles({e.x, e.y, v});
            },
            degrees, duration)
        .SetTarget(t)
        .SetLiveness([ref] { return static_cast<bool>(ref); });
}

Engine::RandomGenerator& Random() {
    // Built on the first call and shared from then on. The seed is fixed, so the same draws in the
    // same order give the same values in each run of the program.
    static Engine::RandomGenerator generator(0x5EEDF00Du);
    return generator;
}

}  // namespace EffectTweens
