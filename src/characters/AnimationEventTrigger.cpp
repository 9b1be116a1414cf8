/*
 * Keeps one listener list per event name, created at the first registration, and calls it when
 * that name is patched.
 */
#include "characters/AnimationEventTrigger.h"

AnimationEventTrigger::Token AnimationEventTrigger::RegisterEvent(const std::string& eventName,
                                                                  std::function<void()> callback,
                                                                  Engine::Object* lifetimeOwner) {
    return events[eventName].Add(std::move(callback), lifetimeOwner);
}

void AnimationEventTrigger::UnregisterEvent(std::string_view eventName, Token token) {
    if (auto it = events.find(eventName); it != events.end()) it->second.Remove(token);
}

void AnimationEventTrigger::PatchEvent(std::string_view eventName) {
    auto it = events.find(eventName);
    if (it == events.end() || it->second.Empty()) return;
    // A count, not a flag, because a listener may patch another event: after the inner call
    // returns, ClearEvents must still see the outer one running.
    ++patching;
    it->second.Invoke();
    --patching;
}

void AnimationEventTrigger::ClearEvents() {
    // A list being called must outlive its call: empty it in place and drop it afterwards.
    if (patching > 0) {
        for (auto& [name, list] : events) list.Clear();
        return;
    }
    events.clear();
}
