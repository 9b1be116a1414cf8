#pragma once
// One-shot reward effects: a sparkle that hops and fades, icons that burst from a point and fly
// into a bar (punching the bar's icon as each lands), and the "x{n}" combo badge.
#include <array>
#include <functional>

#include "foundation/RecylableObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A pooled sparkle: out of the pool it hops to a random point near where it was placed, fades
// out and goes back.
class JumpIcon : public RecylableObject {
public:
    Engine::Ref<Engine::UI::Image> mainImage;
    float range = 50;
    float forceJump = 25;
    float timeJump = 0.3f;
    float timeFade = 0.5f;

    void OnSpawn() override;
    void Recyle() override;
    // The spawn call places the icon after OnSpawn, so the hop starts from there on the next update.
    void Update() override;

private:
    bool pending = false;
    Engine::Tween tween;
};

class GetPointBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> icon;             // what the icons fly into
    const Engine::Template* iconTemplate = nullptr;  // pooled (a RecylableObject)
    float jumpPower = 0;
    float jumpRange = 0;
    float timeDelay = 0;  // carried; nothing reads it

    // `quantities` icons burst from `pos` (screen pixels) and fly into `icon`; stepFinish runs as
    // each lands, finish once all have.
    void PlayGetPointEffect(Engine::Vector3 pos, int quantities, std::function<void()> stepFinish,
                            std::function<void()> finish);
    // Icons of bursts still on their way.
    int InFlight() const { return inFlight; }

private:
    Engine::Routine Run(Engine::Vector3 pos, int quantities, std::function<void()> stepFinish,
                        std::function<void()> finish);
    void Punch();
    int inFlight = 0;
};

class ComboEffect : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> comboImage;
    Engine::Ref<Engine::UI::Text> comboText;
    float scale = 1.3f;
    float timeScale = 0.1f;
    float timeShow = 1;
    std::array<const Engine::UI::Sprite*, 5> comboSprites{};
    std::array<Engine::Color, 5> comboColors{};

    // 0 below 50, 1 below 100, 2 below 150, 3 below 300, else 4.
    static int Tier(int comboCount);

    void Start() override;
    void ShowCombo(int comboCount);

private:
    Engine::Routine Show();
    Engine::RoutineHandle running;
};
