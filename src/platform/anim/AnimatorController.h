#pragma once
// Animation data shared by every animator of one kind of character or machine: named clips with
// a length, looping or one-shot, and named events at set times; and transitions that pick the
// clip to play from a trigger and integer conditions. Built once (usually where a template is
// registered) and handed to each Animator as a shared pointer.
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct AnimationEvent {
    float time = 0;  // seconds from the clip's start
    std::string name;
};

struct AnimationClip {
    std::string name;
    int hash = 0;
    float length = 1.0f;  // seconds
    bool loop = false;
    int nextHash = 0;  // one-shot clips: the clip that follows when this one ends (0: hold the end)
    std::vector<AnimationEvent> events;  // kept sorted by time

    // Adds an event; its time is clamped into the clip.
    AnimationClip& AddEvent(float time, std::string eventName);
    // For a one-shot clip: play `clipName` when it ends.
    AnimationClip& Then(std::string_view clipName);
};

struct AnimatorCondition {
    int parameterHash = 0;
    int value = 0;  // holds when the integer parameter equals it
};

struct AnimatorTransition {
    int triggerHash = 0;  // 0: no trigger, the conditions alone decide
    std::vector<AnimatorCondition> conditions;
    int clipHash = 0;
};

class AnimatorController {
public:
    // Clips keep their address when more are added. The first clip added is the default.
    AnimationClip& AddClip(std::string name, float length, bool loop = false);
    const AnimationClip* FindClip(int hash) const;
    const AnimationClip* FindClip(std::string_view name) const;
    void SetDefaultClip(std::string_view name);
    const AnimationClip* DefaultClip() const;

    // Transitions are tried in the order added, once per animator update; the first that
    // applies plays its clip. With a trigger it applies when the trigger is set and every
    // condition holds, and consumes the trigger; without one it applies whenever the conditions
    // hold and another clip is playing. A transition to the looping clip already playing keeps
    // it going instead of restarting it.
    AnimatorController& AddTransition(
        std::string_view trigger, std::string_view clip,
        std::initializer_list<std::pair<std::string_view, int>> conditions = {});
    const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
    const std::deque<AnimationClip>& Clips() const { return clips; }

private:
    std::deque<AnimationClip> clips;
    std::vector<AnimatorTransition> transitions;
    int defaultHash = 0;
};

}  // namespace Engine
