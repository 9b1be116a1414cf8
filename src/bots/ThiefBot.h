#pragma once
// A thief: the thieves controller takes it from the pool beside the richest desk and hands it the
// desk (SetStealDesk). It walks to the desk's thief place and waits there until the money heap
// holds ten pieces, takes them at once (StealingState), stands while the camera shows it to the
// player, then runs to a way out with the money on its back (EscapingState). Reaching it, it
// vanishes with the money; touched by the player's net, it stops and sits (CaughtState) until the
// player has taken the money back and sends it to the pool. While it runs, a marker on screen
// points at it, even when it is out of view.
#include "bots/Bot.h"
#include "characters/ICatchableThief.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "stations/CashierDesk.h"

class TutorialFocus;

class ThiefBot : public Bot<ThiefBot>, public ICatchableThief {
public:
    // Authored.
    Engine::Ref<::TutorialFocus> tutorialFocus;        // shows the running thief to the player
    const Engine::Template* disapearEffect = nullptr;  // played where it vanishes
    const Engine::Template* caughtEffect = nullptr;    // played where the net lands on it
    Engine::AudioClipPtr caughtSound;                  // heard when the net lands on it
    Engine::AudioClipPtr alarmSound;                   // heard when it runs off with money
    const Engine::Template* markerTemplate = nullptr;  // the on-screen marker while it runs
    Engine::Ref<Engine::Transform> markerFollowTarget;
    float minSpeed = 7.0f;  // its running speed is drawn from this range at every theft
    float maxSpeed = 12.0f;

    // Raised whenever it goes back to its pool.
    Engine::Event<> OnDisapear;

    static constexpr int kStealAmount = 10;

    ::TutorialFocus* TutorialFocus() const { return tutorialFocus.Get(); }
    int DesiredAmount() const { return desiredAmount; }
    bool IsCaught() const { return isCaught; }
    void SetIsCaught(bool caught) { isCaught = caught; }
    CashierDesk* StealDesk() const { return stealDesk.Get(); }
    // Counts the thefts of this object; a late camera-visit completion of an earlier theft checks it.
    int Theft() const { return theft; }

    // Starts a theft at `desk`: off to its thief place at a new random speed.
    void SetStealDesk(CashierDesk* desk);

    // ICatchableThief: the net touched it.
    void OnCaught() override;
    Character* AsCharacter() override { return this; }

    // Creation: the bot's, then the state machine.
    void Awake() override;
    void OnSpawn() override;
    // Back to the pool: bubble and marker gone, OnDisapear raised, the vanishing effect played.
    void Recyle() override;
    // Run and Idle follow its pace, except once caught: then it keeps the pose the catch gives it.
    void OnStartMove() override;
    void OnStopMove() override;

    // The interaction check (at most every 0.1 s), which also passes once the thief has stood
    // still, walking and not held, for kGiveUpSeconds: a place it cannot get closer to (off the
    // navigation mesh, or walled in) counts as reached rather than keeping it, and the player's
    // net, there for good.
    bool CanReachInteraction();
    static constexpr float kGiveUpSeconds = 1.5f;
    float StillSeconds() const { return stillSeconds; }

    void Update() override;

    // Used by the states.
    void SetAgentEnabled(bool enabled);
    void ShowMarker();
    void HideMarker();
    void PlayCaughtEffect();
    void PlayAlarm() const;
    RecylableObject* Marker() const { return marker.Get(); }

private:
    void SpawnEffect(const Engine::Template* effect, Engine::Vector3 at) const;

    Engine::Ref<CashierDesk> stealDesk;
    Engine::Ref<RecylableObject> marker;
    int desiredAmount = kStealAmount;
    bool isCaught = false;
    int theft = 0;
    float stillSeconds = 0;
};
