#pragma once
// A countdown text that ticks once a second of real time: it writes the seconds left in its
// format, then waits a second, down to 1, then runs its completion (the text keeps "1"'s form).
// The routine runs on the long-lived routine host, so it goes on while the timer's own object is
// hidden. A new countdown replaces the running one, whose completion never runs.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

enum class TimerType { hour = 0, minute = 1, second = 2 };

class Timer : public Engine::Behaviour {
public:
    // Authored.
    TimerType type = TimerType::minute;
    Engine::Ref<Engine::UI::Text> countDownText;  // the text on the same object when unset

    int CurrentSecond() const { return currentSecond; }
    bool IsCounting() const { return ieCountDown.IsRunning(); }

    void CountDown(int second, std::function<void()> finish = {});
    static std::string GetCountDownFormat(int second, TimerType type);

private:
    static Engine::Routine Run(Engine::Ref<Timer> self, std::function<void()> finish);

    Engine::RoutineHandle ieCountDown;
    int currentSecond = 0;
};
