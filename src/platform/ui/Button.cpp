/*
 * Turns pointer events into press feedback and clicks. A count of held pointers decides when the
 * scale tween runs: the first press shrinks the button and the last release brings it back. The
 * tint follows interactability, which is worked out by walking up the parents. Each scale tween
 * has the button as its target, so a new one replaces the old and disabling can stop it.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"

namespace Engine::UI {

void Button::Awake() {
    RectTransform::Ensure(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    restScale = transform()->localScale();
    if (dresser_) dresser_(*this);
}

void Button::OnEnable() {
    seenGroupVersion = 0;
    RefreshTint();
}

void Button::OnDisable() {
    // A button hidden while held must not come back shrunk.
    if (pressCount > 0 || TweenManager::Instance().IsTweening(this)) {
        TweenManager::Instance().Kill(this);
        transform()->SetLocalScale(restScale);
    }
    pressCount = 0;
}

void Button::Update() {
    // Comparing one counter spares the walk up the parents in frames where no group has changed.
    if (seenGroupVersion != CanvasGroup::version()) RefreshTint();
}

void Button::SetInteractable(bool value) {
    if (value == isInteractable) return;
    isInteractable = value;
    RefreshTint();
}

bool Button::IsInteractable() const {
    if (!isInteractable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        CanvasGroup* g = rt ? rt->group() : nullptr;
        if (!g) continue;
        if (!g->interactable()) return false;
        // This group's own flag has already counted; only the groups above it are skipped.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Button::RefreshTint() {
    seenGroupVersion = CanvasGroup::version();
    bool disabled = !IsInteractable();
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (disabled != tintedDisabled || g->tint != (disabled ? disabledTint : Color::white())) {
        g->tint = disabled ? disabledTint : Color::white();
        tintedDisabled = disabled;
    }
}

void Button::AnimateScale(Vector3 to, float duration, bool springy) {
    if (!animatesPress) return;
    TweenManager& tweens = TweenManager::Instance();
    tweens.Kill(this);
    // The callbacks hold a Ref because the button may be destroyed while its tween is still
    // running.
    Ref<Button> self(this);
    tweens
        .To([self] { return self ? self->transform()->localScale() : Vector3::one(); },
            [self](Vector3 v) {
                if (self) self->transform()->SetLocalScale(v);
            },
            to, duration)
        .SetTarget(this)
        .SetUpdate(true)
        .SetEase(springy ? Ease::OutBack : Ease::OutQuad)
        .SetLiveness([self] { return static_cast<bool>(self); });
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // The rest scale is whatever the button is at when untouched (screens may scale it).
    if (pressCount == 0 && !TweenManager::Instance().IsTweening(this)) restScale = transform()->localScale();
    // Only the first pointer starts the shrink: a rest scale of 1 goes to 0.92 by default.
    if (pressCount++ == 0) AnimateScale(restScale * pressedScale, pressDuration, false);
}

void Button::OnPointerUp(PointerEventData&) {
    // Interactability is not tested here, so a button locked while held still springs back.
    if (pressCount == 0) return;
    if (--pressCount == 0) AnimateScale(restScale, releaseDuration, true);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine::UI
