#pragma once
// A pooled label on the HUD's follower layer that sits, every frame, on the screen point of a
// transform in the world (a shelf's count, a customer's wish, a price tag, a progress ring).
// Its rectangle is anchored at the centre of the layer it is placed in.
#include <memory>
#include <string_view>
#include <vector>

#include "characters/CharacterAnimState.h"
#include "characters/EmojiBubble.h"
#include "foundation/RecylableObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/world/OrderBubble.h"

class ProductRequirement;
namespace Engine::UI {
struct Sprite;
}

class TransformFollowerUI : public RecylableObject {
public:
    Engine::Ref<Engine::UI::RectTransform> rect;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::UI::RectTransform> parent;
    Engine::Vector2 targetAnchorPos;
    Engine::Tween tween;
    // How the follower layer ranks the label when labels crowd (ui/LabelLayout.h; lower first).
    int layoutRank = 5;
    // Made by the follower layer when the label is first held at the screen's edge.
    Engine::Ref<Engine::UI::RectTransform> edgeMarker;
    // The share of the label's scale that is the layout's shrink (the rest is the label's own pop).
    float layoutScale = 1;

    TransformFollowerUI* ResetTransform();
    TransformFollowerUI* SetParent(Engine::UI::RectTransform* value);
    TransformFollowerUI* SetFollowTarget(Engine::Transform* value);
    // Places the label on its target now.
    TransformFollowerUI* ResetPos();
    // Pops to 1.3 and back to 1 in 0.2 s.
    void ScaleUp();
    void ScaleDown();
    // Stops the pop, so a label reused from the pool starts at its spawn scale.
    void Recyle() override;

    void Awake() override;
    void Start() override;
    // Follows its target, unless it is on the HUD's follower layer, which places its labels
    // together so they keep clear of each other.
    void LateUpdate() override;
};

// The HUD's follower layer, which labels are spawned under and placed in. The HUD builds on the
// features that spawn labels, so they reach it here: it registers itself as the bubble layer
// (EmojiBubbles::SetLayer), and without a HUD no label is spawned or moved.
class IFollowerLayer : public IEmojiBubbleLayer {
public:
    // A follower label from the pool, placed on the follower layer and following `target`.
    TransformFollowerUI* SpawnControlPositionUI(const Engine::Template* tmpl,
                                                Engine::Transform* target) override = 0;
    template <typename T>
    T* SpawnControlPositionUI(const Engine::Template* tmpl, Engine::Transform* target) {
        return dynamic_cast<T*>(SpawnControlPositionUI(tmpl, target));
    }
    // A world position as an anchored position inside `UIElementParent`, through the map camera.
    virtual Engine::Vector2 GetAnchorPos(Engine::UI::RectTransform* UIElementParent,
                                         Engine::Vector3 worldPosition) const = 0;

    // The layer labels are placed in; the HUD lays out its own labels there.
    virtual Engine::UI::RectTransform* FollowerParent() const = 0;

    // The HUD's one line of guidance, held by whoever showed it last; hiding it for anyone else
    // leaves it up.
    virtual void ShowGuideText(const void* owner, std::string_view text) {}
    virtual void HideGuideText(const void* owner) {}

    static IFollowerLayer* Current() { return dynamic_cast<IFollowerLayer*>(EmojiBubbles::Layer()); }
};

// A ring or bar that fills over a time.
class ProgressUI : public TransformFollowerUI {
public:
    ProgressUI() { layoutRank = 2; }
    Engine::Ref<Engine::UI::Image> progressImage;
    Engine::Tween currentTween;
    Engine::Tween ScaleTween;

    // Fills from empty to full in `time` seconds, then calls `complete`; a new start replaces the
    // running fill and its completion.
    void StartProgress(float time, Engine::TweenCallback complete = {});
    // Drains the fill in 0.3 s; the completion never comes.
    void StopProgress();
    void Show();
    // Shrinks away in 0.2 s, then goes back to the pool (the fill runs on meanwhile).
    void Recyle() override;

private:
    void FinishRecyle();
};

// The ATM's popup: a progress ring with the reward it pays.
class AtmProgressUI : public ProgressUI {
public:
    Engine::Ref<Engine::UI::Text> moneyRewardText;

    // The reward text becomes "+amount".
    void SetMoneyReward(int moneyReward);
};

// An emoji bubble over a character: one picture per EmojiType (Happy, NeedCash, Stolen).
class EmojiUI : public TransformFollowerUI, public IEmojiBubble {
public:
    Engine::Ref<Engine::UI::Image> emojiImage;
    std::vector<const Engine::UI::Sprite*> emojiSprites;  // indexed by EmojiType

    // Shows emojiSprites[type]; a type without a picture leaves the bubble as it was.
    void SetEmoji(EmojiType type) override;
};

// The small label over a world object: an icon and a text. It is also the customers' order
// bubble.
class RequirementUI : public TransformFollowerUI, public IOrderBubble {
public:
    Engine::Ref<Engine::UI::Image> iconImage;
    Engine::Ref<Engine::UI::Text> orderText;

    // The product's icon and "current/total".
    RequirementUI* UpdateOrder(const ProductRequirement& order);
    void UpdateOrder(const std::shared_ptr<ProductRequirement>& order) override;
    RequirementUI* SetIcon(const Engine::UI::Sprite* sprite);
    RequirementUI* SetText(std::string_view text);
};
