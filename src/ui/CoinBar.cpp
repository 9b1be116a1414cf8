#include "ui/CoinBar.h"

#include <string>

#include "platform/core/DevMode.h"
#include "platform/input/Input.h"
#include "platform/tween/TransformTweens.h"
#include "state/DataManager.h"

void CoinBar::Start() {
    ResetCoinDisplay();
    DataManager::OnCoinChange.Add(this, &CoinBar::ResetCoinDisplay);
    DataManager::OnWarningMoneyEvent.Add(this, &CoinBar::PlayWarningEffect);
}

void CoinBar::OnDestroy() {
    DataManager::OnCoinChange.Remove(this, &CoinBar::ResetCoinDisplay);
    DataManager::OnWarningMoneyEvent.Remove(this, &CoinBar::PlayWarningEffect);
}

void CoinBar::ResetCoinDisplay() {
    Engine::UI::Text* text = coinText.Get();
    DataManager* data = DataManager::Ins();
    if (text && data) text->SetText(std::to_string(data->Coin()));
}

void CoinBar::PlayWarningEffect() {
    if (isPlayingWarning) return;
    isPlayingWarning = true;
    Engine::Ref<CoinBar> self(this);
    Engine::Tweening::DOShakePosition(transform(), 0.5f, 20.0f, 10, 90, true).OnComplete([self] {
        if (self) self->isPlayingWarning = false;
    });
}

void CoinBar::Update() {
    // A desktop test hook. W also walks, so it only shakes with the developer mode on.
    if (Engine::DevMode::Enabled() && Engine::Input::GetKeyDown(Engine::Key::W)) PlayWarningEffect();
}
