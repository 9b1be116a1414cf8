/*
 * Keeps labels on the screen point of a world transform and animates their scale, fill, picture
 * and text. The setters store a target and a reference rectangle, and ResetPos turns the target's
 * world position into an anchored position through the current follower layer. Progress labels run
 * separate tweens for fill and scale, and go back to the pool only once their shrink has ended.
 */
#include "ui/world/TransformFollowerUI.h"

#include <string>

#include "characters/ProductData.h"
#include "characters/ProductRequirement.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/framework/GameSprites.h"

void TransformFollowerUI::Awake() {
    rect = Engine::UI::RectTransform::Ensure(gameObject());
}

// Takes the rectangle of the actual transform parent, replacing whatever SetParent stored before.
void TransformFollowerUI::Start() {
    if (Engine::Transform* p = transform()->parent())
        parent = p->gameObject()->GetComponent<Engine::UI::RectTransform>();
}

void TransformFollowerUI::LateUpdate() {
    if (!Engine::Screen::presented()) return;
    IFollowerLayer* hud = IFollowerLayer::Current();
    Engine::UI::RectTransform* layer = hud ? hud->FollowerParent() : nullptr;
    // Moving a label of the layer here would overwrite the place the layout gave it. Without a HUD
    // the layer is null and ResetPos returns early.
    if (layer && parent.Get() == layer) return;
    ResetPos();
}

TransformFollowerUI* TransformFollowerUI::ResetTransform() {
    transform()->SetLocalRotation(Engine::Quaternion::identity());
    transform()->SetLocalScale(Engine::Vector3::one());
    // Goes back together with the local scale: a leftover 0.75 would claim a shrink the scale no
    // longer holds.
    layoutScale = 1;
    return this;
}

TransformFollowerUI* TransformFollowerUI::SetParent(Engine::UI::RectTransform* value) {
    parent = value;
    return this;
}

TransformFollowerUI* TransformFollowerUI::SetFollowTarget(Engine::Transform* value) {
    target = value;
    return this;
}

TransformFollowerUI* TransformFollowerUI::ResetPos() {
    Engine::Transform* t = target.Get();
    Engine::UI::RectTransform* r = rect.Get();
    // Without a target, a rectangle or a layer the label stays at its last position.
    if (!t || !r) return this;
    IFollowerLayer* hud = IFollowerLayer::Current();
    if (!hud) return this;
    targetAnchorPos = hud->GetAnchorPos(parent.Get(), t->position());
    r->SetAnchoredPosition(targetAnchorPos);
    return this;
}

void TransformFollowerUI::Recyle() {
    RecylableObject::Recyle();
    tween.Kill();
}

void TransformFollowerUI::ScaleUp() {
    // Stops a running ScaleDown, which would otherwise pull the same scale towards 1.
    tween.Kill();
    tween = Engine::Tweening::DOScale(transform(), 1.3f, 0.2f).SetEase(Engine::Ease::InOutSine);
}

void TransformFollowerUI::ScaleDown() {
    tween.Kill();
    tween = Engine::Tweening::DOScale(transform(), 1.0f, 0.2f).SetEase(Engine::Ease::InOutSine);
}

namespace {
Engine::Tween TweenFillAmount(Engine::UI::Image* image, float to, float duration) {
    // The callbacks run over later frames, so they hold a Ref and test it instead of keeping the
    // raw pointer. Linear easing makes the fill show elapsed time: 3 s into a 12 s run it stands
    // at 0.25.
    Engine::Ref<Engine::UI::Image> ref(image);
    return Engine::TweenManager::Instance()
        .To([ref] { return ref ? ref->fillAmount : 0.0f; },
            [ref](float v) {
                if (ref) ref->fillAmount = v;
            },
            to, duration)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(image)
        .SetLiveness([ref] { return static_cast<bool>(ref); });
}
}  // namespace

void ProgressUI::StartProgress(float time, Engine::TweenCallback complete) {
    currentTween.Kill();
    Engine::UI::Image* image = progressImage.Get();
    // The old fill is already stopped by now; without an image no new one starts and `complete` is
    // not called.
    if (!image) return;
    image->fillAmount = 0;
    currentTween = TweenFillAmount(image, 1, time);
    if (complete) currentTween.OnComplete(std::move(complete));
}

void ProgressUI::StopProgress() {
    currentTween.Kill();
    // Draining takes 0.3 s from any level, so a short fill empties more slowly than a long one.
    if (Engine::UI::Image* image = progressImage.Get()) currentTween = TweenFillAmount(image, 0, 0.3f);
}

void ProgressUI::Show() {
    ScaleTween.Kill();
    transform()->SetLocalScale(Engine::Vector3::zero());
    ScaleTween = Engine::Tweening::DOScale(transform(), 1.0f, 0.2f);
}

void ProgressUI::Recyle() {
    ScaleTween.Kill();
    // The label may be destroyed during the shrink, so the callback checks a Ref. Show kills this
    // same tween, which also cancels the pending return to the pool.
    Engine::Ref<ProgressUI> self(this);
    ScaleTween = Engine::Tweening::DOScale(transform(), 0.0f, 0.2f).OnComplete([self] {
        if (self) self->FinishRecyle();
    });
}

void ProgressUI::FinishRecyle() {
    // Names the base version: a plain Recyle() would dispatch to the override above and start
    // another shrink.
    TransformFollowerUI::Recyle();
    currentTween.Kill();
}

void AtmProgressUI::SetMoneyReward(int moneyReward) {
    if (Engine::UI::Text* t = moneyRewardText.Get()) t->SetText("+" + std::to_string(moneyReward));
}

void EmojiUI::SetEmoji(EmojiType type) {
    const size_t index = static_cast<size_t>(type);
    Engine::UI::Image* image = emojiImage.Get();
    if (!image || index >= emojiSprites.size()) return;
    image->SetSprite(emojiSprites[index]);
}

RequirementUI* RequirementUI::UpdateOrder(const ProductRequirement& order) {
    // An order without a product keeps the previous icon while the text still changes.
    if (order.Product) SetIcon(GameSprites::Atlas().Find(order.Product->Avatar));
    SetText(std::to_string(order.CurrentQuantity) + "/" + std::to_string(order.TotalQuantity));
    return this;
}

void RequirementUI::UpdateOrder(const std::shared_ptr<ProductRequirement>& order) {
    // The order is read once and not kept, so a later change of quantity shows only after another
    // call.
    if (order) UpdateOrder(*order);
}

RequirementUI* RequirementUI::SetIcon(const Engine::UI::Sprite* sprite) {
    if (Engine::UI::Image* icon = iconImage.Get()) icon->SetSprite(sprite);
    return this;
}

RequirementUI* RequirementUI::SetText(std::string_view text) {
    if (Engine::UI::Text* t = orderText.Get()) t->SetText(text);
    return this;
}
