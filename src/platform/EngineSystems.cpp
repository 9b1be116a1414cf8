#include "platform/EngineSystems.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutUtility.h"

namespace Engine {
namespace {
std::vector<int> gHooks;
}

void InstallEngineSystems() {
    Runtime& rt = Runtime::Get();
    for (int id : gHooks) rt.RemoveHook(id);
    gHooks.clear();
    // Pointer events reach the widgets before Update, like any other input.
    gHooks.push_back(rt.AddHook(FramePhase::Input, [] { UI::EventSystem::Current().ProcessQueue(); }));
    gHooks.push_back(rt.AddHook(FramePhase::Tweens, [] {
        TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    }));
    // The UI is laid out before drawing (and headless, for anything that reads rectangles).
    gHooks.push_back(rt.AddHook(FramePhase::Render, [] { UI::LayoutRebuilder::Update(); }));
    // After LateUpdate, so the device hears everything the frame asked for. Unscaled time: a sound
    // card keeps playing while the game is paused, and the headless device does the same.
    gHooks.push_back(rt.AddHook(FramePhase::Render, [] { AudioOutput::Advance(Time::unscaledDeltaTime()); }));
    // The sound card is let go before the front end shuts SDL down.
    gHooks.push_back(rt.AddHook(FramePhase::Quit, [] { AudioOutput::Close(); }));
}

void ResetEngineSystems() {
    Runtime& rt = Runtime::Get();
    for (int id : gHooks) rt.RemoveHook(id);
    gHooks.clear();
    TweenManager::Instance().KillAll();
    UI::EventSystem::Current().Reset();
    UI::Button::SetDresser(nullptr);
    UI::LayoutRebuilder::MarkDirty();
    Screen::Reset();
    AudioOutput::Close();
}

}  // namespace Engine
