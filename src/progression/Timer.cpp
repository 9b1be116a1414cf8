/*
 * Counts down in a routine on the shared runner, which holds its Timer through a Ref and tests it
 * after each wait. CountDown sets the seconds and stops a routine still running, so two never
 * lower the same counter. A start at 0 or less writes no text and goes straight to the completion.
 */
#include "progression/Timer.h"

#include "foundation/NuxExtensionsManager.h"
#include "platform/core/GameObject.h"
#include "progression/TimeExtension.h"

std::string Timer::GetCountDownFormat(int second, TimerType type) {
    switch (type) {
        case TimerType::hour:
            return TimeExtension::GetHourFormat(second);
        case TimerType::minute:
            return TimeExtension::GetMinuteFormat(second);
        case TimerType::second:
            break;
    }
    return std::to_string(second);
}

void Timer::CountDown(int second, std::function<void()> finish) {
    if (!countDownText) countDownText = gameObject()->GetComponent<Engine::UI::Text>();
    currentSecond = second;
    NuxExtension::NuxExtensionsManager* runner = NuxExtension::NuxExtensionsManager::Instance();
    if (ieCountDown.IsRunning()) runner->StopCoroutine(ieCountDown);
    ieCountDown = runner->StartCoroutine(Run(Engine::Ref<Timer>(this), std::move(finish)));
}

Engine::Routine Timer::Run(Engine::Ref<Timer> self, std::function<void()> finish) {
    while (self && self->currentSecond > 0) {
        if (Engine::UI::Text* text = self->countDownText.Get())
            text->SetText(GetCountDownFormat(self->currentSecond, self->type));
        // Lowered before the wait: while the text shows 3, CurrentSecond() already returns 2.
        --self->currentSecond;
        co_await Engine::WaitForSecondsRealtime{1.0f};
    }
    // A timer destroyed meanwhile has nobody left to tell.
    if (self && finish) finish();
}
