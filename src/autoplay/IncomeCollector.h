#pragma once
// The autoplayer's visits to the mart income screen. Between jobs it checks the store for a map
// whose income is due (unlocked, something bought in it, its two-hour wait over on the device
// clock) and collects it with the fingers: the HUD's Income button, the map's Collect button, then
// the screen's close button, each a press and a release one frame apart. It never watches an
// advert for the extra. A visit the screen does not answer is given up, and the next one waits
// kRetry seconds of game time.
#include "autoplay/FingerPress.h"
#include "platform/core/Component.h"

class IncomeCollector {
public:
    static constexpr float kRetry = 60.0f;

    // The first map whose income can be collected now, or -1.
    static int DueMap();

    // Starts a visit when a map is due; false otherwise.
    bool Begin();
    // True while a visit runs: the player stands still meanwhile.
    bool Busy() const { return step != Step::Idle; }
    void Tick(float dt);
    int Collections() const { return collections; }

private:
    enum class Step { Idle, OpenScreen, Collect, Close };
    bool Press(Engine::Component* object) { return finger.Press(object); }
    void GiveUp();

    Step step = Step::Idle;
    int map = -1;
    int coinBefore = 0;
    // Its pointer id keeps the income screen's presses apart from the mouse, real fingers,
    // scenarios and the upgrade visits.
    FingerPress finger{92};
    float waited = 0;
    double retryAt = 0;  // game time before which no visit starts
    int collections = 0;
};
