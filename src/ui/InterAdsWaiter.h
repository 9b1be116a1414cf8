#pragma once
// Decides when an interstitial is shown during play. Whenever the player moves it checks its
// conditions (ad manager present, no countdown running, its own delay and the ad manager's
// cooldown over, an interstitial loaded, enough coins in hand plus earned); when they hold it runs
// a short countdown overlay and then asks the ad manager for the interstitial.
//
// The HUD wires three things: `onMoveSource` (the player's OnMove list), `mainObject` (the
// countdown overlay) and `progress` (the overlay image's fill amount). Until the player exists
// nothing raises the check, which is the same as a player standing still.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

class InterAdsWaiter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> mainObject;
    // Sets the overlay image's fill amount (1 full, 0 empty).
    std::function<void(float)> progress;
    // The list raised on every frame the player moves.
    Engine::Event<>* onMoveSource = nullptr;

    float timeWaitShow = 2;    // countdown length
    float timeDelayShow = 20;  // least game time between one request's end and the next countdown
    float lastTimeShow = 0;    // game clock at the end of the last request (or the first frame)
    int minCoinToShowAds = 40;

    bool IsWaittingShow() const { return isWaittingShow; }

    void Start() override;
    void OnDestroy() override;

    // Starts the countdown; at its end the interstitial is asked for.
    void ShowAds();
    // The movement check.
    void OnPlayerMove();

    // What the overlay says with `secondsLeft` of the countdown to go: "Ad in 2...", counting
    // whole seconds up, never below 1 while the countdown runs.
    static std::string CountdownText(float secondsLeft);

    // 0 before the first request, then max(60, 120 - 5 n) seconds after n requests.
    static float GetTimeDelayShow(int numShowInter);

private:
    static int NumShowInter();
    static void SetNumShowInter(int value);
    static long long CoinsInHandAndEarned();
    void OnCountdownDone();

    bool isWaittingShow = false;
    Engine::Tween countdown;
};
