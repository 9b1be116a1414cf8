#pragma once
// Open and close animations of screens. The bare base does nothing and never calls `finish`, so a
// screen animated by it stays animating. Starting an animation drops the previous one's
// completion: a close issued during the opening never lets the opening's `finish` run.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

class GUIAnim : public Engine::Behaviour {
public:
    virtual void Open(std::function<void()> finish) {}
    virtual void Close(std::function<void()> finish) {}
};

// Pops the screen in from scale 0 and out to 0, on the game's scaled clock.
class GUIScaleAnim : public GUIAnim {
public:
    Engine::Ref<Engine::Transform> target;
    bool dontNeedCloseAnimation = false;
    float timeScaleUp = 0.25f;
    float timeScaleDown = 0.2f;
    Engine::Ease scaleUpEase = Engine::Ease::OutBack;
    Engine::Ease scaleDownEase = Engine::Ease::InBack;
    Engine::Tween scaleTween;

    void Open(std::function<void()> finish) override;
    void Close(std::function<void()> finish) override;

private:
    void Run(float to, float duration, Engine::Ease ease, std::function<void()> finish);
    std::function<void()> pending;
};

enum class SlideAnimDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

// Slides a rectangle in from off screen and out again, on the unscaled clock so a paused game
// still animates its menus. Tweens carry this component's instance id.
class SlideAnim : public GUIAnim {
public:
    SlideAnimDirection openDirection = SlideAnimDirection::Left;
    SlideAnimDirection closeDirection = SlideAnimDirection::Right;
    Engine::Ease openEase = Engine::Ease::OutCubic;
    Engine::Ease closeEase = Engine::Ease::InCubic;
    Engine::Ref<Engine::UI::RectTransform> rootMotion;
    float timeMove = 0.5f;
    Engine::Vector3 rootAnchorPosition;  // resting anchored position, z = 0

    void Awake() override;
    void Open(std::function<void()> finish) override;
    void Close(std::function<void()> finish) override;

    // The off-screen offset for a direction, in screen pixels.
    static Engine::Vector2 GetPosition(SlideAnimDirection direction);

private:
    void Run(Engine::Vector2 from, Engine::Vector2 to, Engine::Ease ease, std::function<void()> finish);
    std::function<void()> pending;
};
