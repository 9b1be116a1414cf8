#pragma once
// First-time guidance next to something the player should notice (a buy zone, a desk, a tray):
// when shown it can put a bobbing pointer over its object and swing the camera there for the
// camera rig's blend time plus timeFocus seconds of real time, then hand the camera back to the
// player. It remembers in the store that it was shown ("IS_SHOWED_TUTORIAL" + UniqueID), so
// CheckToShow shows it once per game; Show shows it every time. Its owner hides the pointer.
//
// Only one camera visit runs at a time: a new one ends the waiting one at once, running that
// one's end step and completion first. The waits are tagged "TUTORIAL" and run in real time, so a
// paused game still gets its camera back. A visit asked for while the loading screen covers the
// map (a zone open at load) waits until play starts, so the player sees it.
//
// Foci can be chained into the first minutes' guidance: a focus with `after` set waits, in
// CheckToShow, until that one has been shown and has stopped pointing; a focus stepping down
// (HideTutorial) once shown shows its `next` at once when that one has no moment of its own. While a focus is
// on, its `caption` is the HUD's line of guidance.
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "state/SavableObject.h"

class TransformFollowerUI;

class TutorialFocus : public SavableObject {
public:
    // The id of the pending camera returns.
    static constexpr const char* kTweenId = "TUTORIAL";

    // Authored.
    bool autoShow = false;    // show by itself at the first frame if never shown
    bool showPointer = true;  // spawn the pointer when shown
    bool focusCamera = true;  // visit cameraFollowTarget when shown
    float timeFocus = 0.5f;   // seconds the camera rests there after its blend
    const Engine::Template* tutorialPointerTemplate = nullptr;  // a TransformFollowerUI template
    Engine::Ref<Engine::Transform> cameraFollowTarget;
    Engine::Ref<Engine::Transform> tutorialPointerFollowTarget;
    std::string caption;  // one short line shown on the HUD from Show until HideTutorial
    // The chain: the step this one waits for, and the one that waits for it.
    Engine::Ref<TutorialFocus> after;
    Engine::Ref<TutorialFocus> next;
    // Shown as soon as the step before it is done, for a step without a moment of its own; others
    // still wait for their owner's moment (a customer at the desk, a product taken).
    bool showAfterPrevious = false;

    // The camera is on the target: from the start of a visit until its end step.
    bool IsShowing() const { return isShowing; }
    // Shown at some time in this game (stored).
    bool IsShowed();
    // Built once per identity: the desk asks every frame while customers queue.
    const std::string& ShowedKey();
    TransformFollowerUI* CurrentPointer() const;

    // Shows the focus if it was never shown and the step before it (if any) is done.
    void CheckToShow();
    // No step before it, or that one has been shown and no longer points or visits.
    bool IsTurn();
    // Shows it now, shown before or not; `finish` runs when the camera visit ends (at once
    // without one).
    void Show(std::function<void()> finish = {});
    // Returns the pointer to its pool.
    void HideTutorial();
    // The two halves of Show.
    void FocusCamera(std::function<void()> finish);
    void SpawnTutorialPointer();

    // autoShow.
    void Start() override;

private:
    // Clears IsShowing of a focus still alive, gives the camera back to the player, then finish.
    static void EndFocus(TutorialFocus* focus, const std::function<void()>& finish);
    static bool LoadingCoversTheMap();
    void OfferNext();
    static Engine::Routine VisitAfterLoading(Engine::Ref<TutorialFocus> self, std::function<void()> finish);

    Engine::Ref<TransformFollowerUI> currentPointer;
    bool isShowing = false;
    std::string showedKey;
    std::string showedKeyId;
};
