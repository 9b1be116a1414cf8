#pragma once
// The HUD's coin counter: shows the purse and shakes when a purchase finds too few coins.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

class CoinBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> mainRender;  // carried; nothing reads it
    Engine::Ref<Engine::UI::Text> coinText;
    bool isPlayingWarning = false;

    // The purse as a plain integer.
    void ResetCoinDisplay();
    // One shake at a time: a warning during a shake is dropped.
    void PlayWarningEffect();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
