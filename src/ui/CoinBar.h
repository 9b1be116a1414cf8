#pragma once
// The HUD's coin counter: shows the purse and shakes when a purchase finds too few coins. Income
// answers: coins burst from the player and fly into the bar's icon, which punches as each lands,
// and a run of income close together counts up on the combo badge. Presentation only.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "ui/effects/RewardEffects.h"

class CoinBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> mainRender;  // carried; nothing reads it
    Engine::Ref<Engine::UI::Text> coinText;
    bool isPlayingWarning = false;
    Engine::Ref<GetPointBar> pointBar;                  // may be absent
    Engine::Ref<ComboEffect> combo;                     // may be absent
    const Engine::Template* sparkleTemplate = nullptr;  // a JumpIcon, as each coin lands
    // Coins in the air at most; income while they fly only adds to the combo.
    static constexpr int kMaxFlying = 6;
    // Income this close together (seconds, unscaled) is one run on the combo badge, shown from
    // kComboFrom coins on.
    static constexpr float kComboGap = 1.0f;
    static constexpr int kComboFrom = 10;
    int ComboCount() const { return streak; }

    // The purse as a plain integer.
    void ResetCoinDisplay();
    // One shake at a time: a warning during a shake is dropped.
    void PlayWarningEffect();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnIncome(int coins);
    Engine::Ref<Engine::Transform> player;  // found at the first income
    int shownCoin = -1;
    int streak = 0;
    float lastIncome = -1e9f;
};
