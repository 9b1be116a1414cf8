/*
 * Runs the loading screen's progress bar and its fade through the shared TweenManager. The fill
 * follows time rather than measured progress: a slow run starts from empty, and a quick one can
 * later take over from wherever it stands. Fill tweens are registered under the fill image, which
 * is how they are found again to be stopped.
 */
#include "ui/framework/LoadingGUI.h"

#include "platform/tween/TweenManager.h"

void LoadingGUI::OnEnable() {
    // A later screen takes the slot only when it is empty, so enabling a second one leaves the
    // first in place.
    if (!ins) ins = Engine::Ref<LoadingGUI>(this);
}

void LoadingGUI::TweenFill(Engine::UI::Image* image, float to, float duration) {
    if (!image) return;
    Engine::Ref<Engine::UI::Image> ref(image);
    // The tween outlives this call, so its callbacks hold a Ref and test it instead of keeping the
    // raw pointer.
    Engine::TweenManager::Instance()
        .To([ref] { return ref ? ref->fillAmount : 0.0f; },
            [ref](float v) {
                if (ref) ref->fillAmount = v;
            },
            to, duration)
        .SetTarget(image)
        .SetLiveness([ref] { return static_cast<bool>(ref); });
}

void LoadingGUI::KillFillTweens() {
    if (Engine::UI::Image* fill = loadingBarFill.Get()) Engine::TweenManager::Instance().Kill(fill);
}

void LoadingGUI::ShowLoadingBarFirst() {
    if (Engine::UI::Image* fill = loadingBarFill.Get()) fill->fillAmount = 0;
    if (Engine::GameObject* bar = loadingBar.Get()) bar->SetActive(true);
    TweenFill(loadingBarFill.Get(), 1, 15.0f);
}

void LoadingGUI::ShowLoadingBarAoaDone() {
    // The slow fill must go first, or two tweens would write the same fill amount. The new one
    // starts from the current amount, so a bar at 0.4 runs on from 0.4 to 1.
    KillFillTweens();
    TweenFill(loadingBarFill.Get(), 1, 0.3f);
}

void LoadingGUI::OffLoadingBar() {
    KillFillTweens();
    if (Engine::GameObject* bar = loadingBar.Get()) bar->SetActive(false);
}

void LoadingGUI::Show() {
    gameObject()->SetActive(true);
    for (auto& g : graphics)
        if (Engine::UI::Graphic* graphic = g.Get()) graphic->color.a = 1;
}

void LoadingGUI::Hide() {
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    for (auto& g : graphics) {
        Engine::UI::Graphic* graphic = g.Get();
        if (!graphic) continue;
        Engine::Ref<Engine::UI::Graphic> ref(graphic);
        tweens
            .To([ref] { return ref ? ref->color.a : 0.0f; },
                [ref](float v) {
                    if (ref) ref->color.a = v;
                },
                0.0f, 5.0f)
            .SetEase(Engine::Ease::Linear)
            .SetTarget(graphic)
            .SetLiveness([ref] { return static_cast<bool>(ref); });
    }
    Engine::Ref<LoadingGUI> self(this);
    // This delay equals the fade's 5 s duration, so change the two together.
    tweens.DelayedCall(
        5.0f,
        [self] {
            if (self) self->gameObject()->SetActive(false);
        },
        true);
}
