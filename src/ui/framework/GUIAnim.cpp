/*
 * Runs the scale and slide animations of screens. Both classes work alike: Run ends the earlier
 * tween, stores the new callback in pending and starts a tween whose completion takes the callback
 * out and calls it. With no target to move, the callback runs at once, so a screen waiting for it
 * isn't left animating.
 */
#include "ui/framework/GUIAnim.h"

#include "platform/core/Screen.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

void GUIScaleAnim::Open(std::function<void()> finish) {
    // Reset to 0 so that each opening grows from nothing, even if a close was cut short.
    if (Engine::Transform* t = target.Get()) t->SetLocalScale(Engine::Vector3::zero());
    Run(1, timeScaleUp, scaleUpEase, std::move(finish));
}

void GUIScaleAnim::Close(std::function<void()> finish) {
    // The scale is left as it is here; the next Open resets it.
    if (dontNeedCloseAnimation) {
        if (finish) finish();
        return;
    }
    Run(0, timeScaleDown, scaleDownEase, std::move(finish));
}

void GUIScaleAnim::Run(float to, float duration, Engine::Ease ease, std::function<void()> finish) {
    // Killed before pending is replaced: the old completion reads pending when it fires, so a
    // living tween would call the new callback too early.
    scaleTween.Kill();
    pending = std::move(finish);
    Engine::Transform* t = target.Get();
    if (!t) {
        auto done = std::move(pending);
        if (done) done();
        return;
    }
    GUIScaleAnim* self = this;
    scaleTween = Engine::Tweening::DOScale(t, to, duration).SetEase(ease).OnComplete([self] {
        // Emptied before the call, because finish may start another animation that stores its own
        // callback in pending.
        auto done = std::move(self->pending);
        self->pending = nullptr;
        if (done) done();
    });
}

// Records the resting place before a slide moves the panel; both Open and Close measure from it.
void SlideAnim::Awake() {
    if (Engine::UI::RectTransform* r = rootMotion.Get()) {
        Engine::Vector2 p = r->anchoredPosition();
        rootAnchorPosition = {p.x, p.y, 0};
    }
}

// On a 1080 by 1920 screen, Left gives (-1080, 0) and Up gives (0, 1920).
Engine::Vector2 SlideAnim::GetPosition(SlideAnimDirection direction) {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    switch (direction) {
        case SlideAnimDirection::Left:
            return {-w, 0};
        case SlideAnimDirection::Right:
            return {w, 0};
        case SlideAnimDirection::Up:
            return {0, h};
        case SlideAnimDirection::Down:
            return {0, -h};
    }
    return {};
}

void SlideAnim::Open(std::function<void()> finish) {
    Run(GetPosition(openDirection), {rootAnchorPosition.x, rootAnchorPosition.y}, openEase,
        std::move(finish));
}

void SlideAnim::Close(std::function<void()> finish) {
    Run({rootAnchorPosition.x, rootAnchorPosition.y}, GetPosition(closeDirection), closeEase,
        std::move(finish));
}

void SlideAnim::Run(Engine::Vector2 from, Engine::Vector2 to, Engine::Ease ease,
                    std::function<void()> finish) {
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    // Stops this component's earlier slide, so two tweens don't write the same position.
    tweens.KillById(GetInstanceID());
    pending = std::move(finish);
    Engine::UI::RectTransform* r = rootMotion.Get();
    if (!r) {
        auto done = std::move(pending);
        if (done) done();
        return;
    }
    // Placed at the start before the tween's first step; a close during the opening therefore
    // begins from the resting place.
    r->SetAnchoredPosition(from);
    Engine::Ref<Engine::UI::RectTransform> ref(r);
    Engine::Ref<SlideAnim> me(this);
    tweens
        .To([ref] { return ref ? ref->anchoredPosition() : Engine::Vector2{}; },
            [ref](Engine::Vector2 v) {
                if (ref) ref->SetAnchoredPosition(v);
            },
            to, timeMove)
        .SetEase(ease)
        .SetUpdate(true)
        .SetId(GetInstanceID())
        .SetTarget(this)
        .SetLiveness([ref, me] { return static_cast<bool>(ref) && static_cast<bool>(me); })
        .OnComplete([me] {
            auto done = std::move(me->pending);
            me->pending = nullptr;
            if (done) done();
        });
}
