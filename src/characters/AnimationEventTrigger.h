#pragma once
// Named events of a model's animation clips, for code to subscribe to: the animator on the same
// object delivers each clip event's name here, and whoever registered for that name is called
// (the player's catch clip fires "OnCatch" at the moment the net lands).
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

class AnimationEventTrigger : public Engine::Behaviour, public Engine::IAnimationEventReceiver {
public:
    using Token = Engine::Event<>::Token;

    // Member listener; removed by the same object and member.
    template <typename C, typename M>
    void RegisterEvent(const std::string& eventName, C* object, M member) {
        events[eventName].Add(object, member);
    }
    template <typename C, typename M>
    void UnregisterEvent(std::string_view eventName, C* object, M member) {
        if (auto it = events.find(eventName); it != events.end()) it->second.Remove(object, member);
    }
    // Function listener, optionally tied to an object's life; removed by its token.
    Token RegisterEvent(const std::string& eventName, std::function<void()> callback,
                        Engine::Object* lifetimeOwner = nullptr);
    void UnregisterEvent(std::string_view eventName, Token token);

    // Calls the listeners of eventName; a name nobody registered does nothing.
    void PatchEvent(std::string_view eventName);
    // Forgets every listener (safe from inside a listener).
    void ClearEvents();

    // From the animator.
    void OnAnimationEvent(const std::string& name) override { PatchEvent(name); }

private:
    std::map<std::string, Engine::Event<>, std::less<>> events;
    int patching = 0;
};
