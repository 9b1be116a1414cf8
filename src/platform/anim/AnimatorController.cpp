/*
 * Builds the clips and transitions that animators read, and looks clips up again. Names become
 * hashes as they come in, so links between clips and transitions are plain numbers resolved by
 * FindClip at play time, and a clip may be named before it is added. FindClip scans in the order
 * added, so the first of two clips with one name wins.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"

namespace Engine {

AnimationClip& AnimationClip::AddEvent(float eventTime, std::string eventName) {
    // Clamps against the length at the time of the call. With length 2, an event at 5 lands on 2
    // in a one-shot clip and on 0 in a looping one.
    float t = Mathf::Clamp(eventTime, 0.0f, std::max(length, 0.0f));
    // A looping clip's end is its next start.
    if (loop && length > 0 && t >= length) t = 0;
    // Upper bound puts a new event after those with an equal time, so they fire in the order
    // added.
    auto at = std::upper_bound(events.begin(), events.end(), t,
                               [](float v, const AnimationEvent& e) { return v < e.time; });
    events.insert(at, AnimationEvent{t, std::move(eventName)});
    return *this;
}

AnimationClip& AnimationClip::Then(std::string_view clipName) {
    nextHash = Animator::StringToHash(clipName);
    return *this;
}

AnimationClip& AnimatorController::AddClip(std::string name, float length, bool loop) {
    AnimationClip c;
    // The hash must be taken before the name is moved from.
    c.hash = Animator::StringToHash(name);
    c.name = std::move(name);
    c.length = std::max(length, 0.0f);
    c.loop = loop && c.length > 0;  // a zero-length clip cannot loop
    clips.push_back(std::move(c));
    if (defaultHash == 0) defaultHash = clips.back().hash;
    return clips.back();
}

const AnimationClip* AnimatorController::FindClip(int hash) const {
    for (const AnimationClip& c : clips)
        if (c.hash == hash) return &c;
    return nullptr;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    return FindClip(Animator::StringToHash(name));
}

void AnimatorController::SetDefaultClip(std::string_view name) {
    // The name is not checked here; if no clip has it, DefaultClip() returns null.
    defaultHash = Animator::StringToHash(name);
}

const AnimationClip* AnimatorController::DefaultClip() const {
    return FindClip(defaultHash);
}

AnimatorController& AnimatorController::AddTransition(
    std::string_view trigger, std::string_view clip,
    std::initializer_list<std::pair<std::string_view, int>> conditions) {
    AnimatorTransition t;
    // An empty trigger name is stored as 0 rather than hashed, because ApplyTransition reads 0 as
    // no trigger.
    t.triggerHash = trigger.empty() ? 0 : Animator::StringToHash(trigger);
    t.clipHash = Animator::StringToHash(clip);
    for (const auto& [name, value] : conditions)
        t.conditions.push_back({Animator::StringToHash(name), value});
    transitions.push_back(std::move(t));
    return *this;
}

}  // namespace Engine
