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

    // The camera is on the target: from the start of a visit until its end step.
    bool IsShowing() const { return isShowing; }
    // Shown at some time in this game (stored).
    bool IsShowed();
    // Built once per identity: the desk asks every frame while customers queue.
    const std::string& ShowedKey();
    TransformFollowerUI* CurrentPointer() const;

    // Shows the focus if it was never shown.
    void CheckToShow();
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
    static Engine::Routine VisitAfterLoading(Engine::Ref<TutorialFocus> self, std::function<void()> finish);

    Engine::Ref<TransformFollowerUI> currentPointer;
    bool isShowing = false;
    std::string showedKey;
    std::string showedKeyId;
};
