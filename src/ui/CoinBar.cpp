/*
 * Shows the player's coins and turns changes in them into effects. Events of DataManager drive it:
 * a coin change runs ResetCoinDisplay, which compares the new amount with the last one shown and
 * passes a rise to OnIncome for the combo badge and the flying coins, while a money warning shakes
 * the bar. Start and OnDestroy add and remove the same two handlers.
 */
#include "ui/CoinBar.h"

#include <algorithm>
#include <string>

#include "characters/Player.h"
#include "foundation/PoolObjects.h"
#include "platform/core/DevMode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "state/DataManager.h"

void CoinBar::Start() {
    // shownCoin is still -1 here, so the starting amount is shown without counting as income.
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
    if (!data) return;
    const int coin = data->Coin();
    if (text) text->SetText(std::to_string(coin));
    if (shownCoin >= 0 && coin > shownCoin) OnIncome(coin - shownCoin);
    // Follows spending too: after a fall from 70 to 40, a rise to 45 is income of 5.
    shownCoin = coin;
}

void CoinBar::OnIncome(int coins) {
    const float now = Engine::Time::unscaledTime();
    // Income of 6 and then 5 within a second makes a streak of 11, enough for the badge; after a
    // longer gap the 5 would start over.
    streak = now - lastIncome <= kComboGap ? streak + coins : coins;
    lastIncome = now;
    if (ComboEffect* badge = combo.Get(); badge && streak >= kComboFrom) badge->ShowCombo(streak);

    GetPointBar* bar = pointBar.Get();
    if (!bar || !bar->isActiveAndEnabled()) return;
    // With 4 coins in the air, income of 20 sends only 2 more.
    const int count = std::min(coins, kMaxFlying - bar->InFlight());
    if (count <= 0) return;
    // From the player on the screen; from the bar itself when there is no player in view.
    Engine::Vector3 from = transform()->position() - Engine::Vector3{0, 160, 0};
    Engine::Camera* camera = Engine::Camera::main();
    if (!player)
        if (Player* found = Engine::Runtime::Get().FindObjectOfType<Player>()) player = found->transform();
    if (Engine::Transform* at = player.Get(); at && camera) {
        const Engine::Vector3 p = camera->WorldToScreenPoint(at->position());
        // A point behind the camera has no usable screen position, so the start below the bar is
        // kept.
        if (p.z > 0) from = {p.x, p.y, 0};
    }
    // Coins land later, when the bar may be gone, so the callback holds a Ref it can test.
    Engine::Ref<CoinBar> self(this);
    bar->PlayGetPointEffect(
        from, count,
        [self] {
            if (!self || !self->sparkleTemplate || !self->pointBar) return;
            Engine::Transform* icon = self->pointBar->icon.Get();
            PoolObjects* pool = PoolObjects::Ins();
            if (!icon || !pool) return;
            if (RecylableObject* spark = pool->SpawnObject(self->sparkleTemplate, self->transform()))
                spark->transform()->SetPosition(icon->position());
        },
        {});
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
