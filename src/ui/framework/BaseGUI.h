#pragma once
// A screen: a full-screen panel or popup that GUIController creates once from its template and
// then opens and closes. It may carry an open/close animation (`anim`).
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/GUIAnim.h"

class BaseGUI : public Engine::Behaviour {
public:
    Engine::Ref<GUIAnim> anim;
    std::string bgAudioClip;   // for subclasses; unused by this game
    bool isAnimating = false;  // an open or close animation runs
    bool isOpenning = false;   // from Open until Close

    // The canvas on the screen's own object, looked up once.
    Engine::UI::Canvas* MainCanvas();

    // Deactivates the screen, after its close animation when it has one and is open. `finish`
    // runs before the deactivation without an animation, after it with one.
    virtual void Close(std::function<void()> finish = {});
    // Does nothing when already open. With an animation the object is activated and `finish`
    // runs when the animation ends; without one `finish` runs first, then the object activates.
    virtual void Open(std::vector<std::any> initParams = {}, std::function<void()> finish = {});

    // Creation hook: calls SetUp. Subclasses that override it call this first.
    void Awake() override { SetUp(); }
    // Wires the screen's buttons.
    virtual void SetUp() {}

private:
    Engine::Ref<Engine::UI::Canvas> mainCanvas;
};
