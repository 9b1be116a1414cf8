#include "platform/EngineSystems.h"

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"

namespace Engine {
namespace {
std::vector<int> gHooks;
}

void InstallEngineSystems() {
    Runtime& rt = Runtime::Get();
    for (int id : gHooks) rt.RemoveHook(id);
    gHooks.clear();
    gHooks.push_back(rt.AddHook(FramePhase::Tweens, [] {
        TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    }));
}

void ResetEngineSystems() {
    Runtime& rt = Runtime::Get();
    for (int id : gHooks) rt.RemoveHook(id);
    gHooks.clear();
    TweenManager::Instance().KillAll();
}

}  // namespace Engine
