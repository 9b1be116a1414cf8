/*
 * Plays one clip at a time and reports its events to receivers on the same object. LateUpdate
 * feeds Advance, which lets ApplyTransition choose a clip and then has AdvanceClip move the
 * playhead; FireEvents and Deliver pass on the events in the stretch of time just covered.
 * Handlers run in the middle of that update and may start another clip, so StartClip raises
 * playSerial and the callers compare it before touching the clip again. Integers and triggers live
 * in small lists searched by hash, and 0 serves as the hash that means none.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Bytes are read as unsigned so that one above 127 does not sign-extend and flip the upper
    // bits of h, which would make hashes depend on the platform's char.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    int out;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    ctrl = std::move(c);
    // The old clip belonged to the previous controller, which the assignment above may have freed.
    // Integers and triggers carry over to the new controller.
    clip = nullptr;
    if (ctrl) StartClip(ctrl->DefaultClip());
}

void Animator::Rewind() {
    // The entries stay in the list with their names, so the renderer still finds them in
    // Integers(), now at 0.
    for (IntegerParameter& p : integers) p.value = 0;
    triggers.clear();
    clip = nullptr;
    if (ctrl) StartClip(ctrl->DefaultClip());
}

// The pointer leads into the vector and is good only until the next push_back.
Animator::IntegerParameter* Animator::FindInteger(int hash) {
    for (IntegerParameter& p : integers)
        if (p.hash == hash) return &p;
    return nullptr;
}

void Animator::SetInteger(std::string_view name, int value) {
    int hash = StringToHash(name);
    if (IntegerParameter* p = FindInteger(hash)) {
        // An entry first made by hash has no name yet; the first call by name fills it in.
        if (p->name.empty()) p->name = std::string(name);
        p->value = value;
        return;
    }
    integers.push_back({hash, std::string(name), value});
}

void Animator::SetInteger(int hash, int value) {
    if (IntegerParameter* p = FindInteger(hash)) {
        p->value = value;
        return;
    }
    integers.push_back({hash, std::string(), value});
}

int Animator::GetInteger(int hash) const {
    for (const IntegerParameter& p : integers)
        if (p.hash == hash) return p.value;
    // An integer never set reads as 0, so a condition that asks for 0 holds from the start.
    return 0;
}

void Animator::SetTrigger(int hash) {
    // A hash is listed at most once, so setting a trigger twice before an update still starts one
    // transition.
    if (!IsTriggerSet(hash)) triggers.push_back(hash);
}

void Animator::ResetTrigger(int hash) {
    std::erase(triggers, hash);
}

bool Animator::IsTriggerSet(int hash) const {
    return std::find(triggers.begin(), triggers.end(), hash) != triggers.end();
}

void Animator::Play(int clipHash, std::string_view nameForErrors) {
    // Without a controller the request ends in the same warning, and whatever was playing is left
    // alone.
    const AnimationClip* c = ctrl ? ctrl->FindClip(clipHash) : nullptr;
    if (!c) {
        Log::Warn("Animator on {} has no clip {}",
                  gameObject() ? gameObject()->name() : std::string("(none)"),
                  nameForErrors.empty() ? std::to_string(clipHash) : std::string(nameForErrors));
        return;
    }
    StartClip(c);
}

void Animator::StartClip(const AnimationClip* c) {
    clip = c;
    time = 0;
    loops = 0;
    fresh = c != nullptr;
    finished = false;
    // Raised even when the same clip restarts, since comparing clip pointers would miss a handler
    // that replays the current clip.
    ++playSerial;
}

std::string_view Animator::CurrentClipName() const {
    return clip ? std::string_view(clip->name) : std::string_view();
}

bool Animator::IsPlaying(std::string_view clipName) const {
    return clip && clip->hash == StringToHash(clipName);
}

float Animator::normalizedTime() const {
    if (!clip) return 0;
    // A zero-length clip would divide by zero below, so it jumps from 0 to 1 once finished.
    if (clip->length <= 0) return finished ? 1.0f : 0.0f;
    return Mathf::Clamp01(time / clip->length);
}

void Animator::LateUpdate() {
    Advance(Time::deltaTime());
}

// Needs a controller; Advance checks for one first.
void Animator::ApplyTransition() {
    for (const AnimatorTransition& t : ctrl->Transitions()) {
        if (t.triggerHash != 0 && !IsTriggerSet(t.triggerHash)) continue;
        bool holds = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
            return GetInteger(c.parameterHash) == c.value;
        });
        if (!holds) continue;
        const AnimationClip* target = ctrl->FindClip(t.clipHash);
        // The trigger is consumed only after the target is found, so a transition to an unknown
        // clip leaves it set for a later one.
        if (!target) continue;
        if (t.triggerHash != 0)
            ResetTrigger(t.triggerHash);
        else if (target == clip)
            continue;  // already where the conditions lead
        // Only a triggered transition gets here with the clip already playing. A looping clip runs
        // on with its trigger used up, while a one-shot starts again.
        if (target == clip && target->loop) return;
        StartClip(target);
        return;
    }
}

void Animator::Advance(float deltaSeconds) {
    if (!ctrl) return;
    if (!clip) StartClip(ctrl->DefaultClip());
    ApplyTransition();
    if (!clip) return;
    // Negative time or speed counts as 0, so the playhead never runs backwards. A step of 0 still
    // fires a fresh clip's events at time 0.
    AdvanceClip(std::max(deltaSeconds, 0.0f) * std::max(speed, 0.0f));
}

void Animator::AdvanceClip(float d) {
    const unsigned serial = playSerial;
    const float len = clip->length;
    // One turn per pass through a looping clip. With length 1, time 0.75 and d 0.5, the first turn
    // covers 0.75 to 1 and leaves 0.25, and the second covers 0 to 0.25. The cap bounds the work
    // when d is huge beside the length; what is left then is dropped.
    for (int pass = 0; pass < 1000; ++pass) {
        // FireEvents leaves out its lower bound, so a fresh pass begins at -1 to take in events at
        // 0.
        float from = fresh ? -1.0f : time;
        fresh = false;
        float to = time + d;
        if (!clip->loop) {
            if (finished) return;
            float end = std::min(to, len);
            // Set before the events fire, so a handler that reads clipTime() sees the new
            // position.
            time = end;
            if (!FireEvents(from, end, true) || serial != playSerial) return;
            if (to >= len) {
                finished = true;
                // Time beyond the end is not carried over: with length 1 and to at 1.25, the next
                // clip starts at 0 and fires its first events in the next update. If the hash is
                // unknown, this clip holds its end.
                if (clip->nextHash != 0 && ctrl->FindClip(clip->nextHash))
                    StartClip(ctrl->FindClip(clip->nextHash));
            }
            return;
        }
        if (to < len) {
            time = to;
            FireEvents(from, to, true);
            return;
        }
        // Wrap: the rest of this pass, then the next pass from 0.
        time = len;
        // The end is left out because in a loop that moment is time 0 of the next pass, and an
        // event there would otherwise count twice.
        if (!FireEvents(from, len, false) || serial != playSerial) return;
        d = to - len;
        time = 0;
        fresh = true;
        ++loops;
    }
}

// Fires events with from < time < to (or <= to with includeEnd). Returns false when a handler
// stopped the animator, its object or the clip, so the update goes no further.
bool Animator::FireEvents(float from, float to, bool includeEnd) {
    const unsigned serial = playSerial;
    // Kept apart from the member, which a handler can point at another clip.
    const AnimationClip* c = clip;
    for (size_t i = 0; i < c->events.size(); ++i) {
        float t = c->events[i].time;
        if (t <= from) continue;
        // Events are sorted by time, so the first one past the span ends the search.
        if (t > to || (!includeEnd && t == to)) break;
        Deliver(c->events[i].name);
        if (serial != playSerial || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Deliver(const std::string& eventName) {
    GameObject* go = gameObject();
    if (!go) return;
    const auto& comps = go->Components();
    // Goes by index and reads the size each turn, so no iterator is held while a handler runs.
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* r = dynamic_cast<IAnimationEventReceiver*>(comps[i].get());
        if (!r) continue;
        // An exception is logged and dropped here, so the remaining receivers still get the event
        // and the update goes on.
        try {
            r->OnAnimationEvent(eventName);
        } catch (const std::exception& e) {
            Log::Error("Animation event {} in {}: {}", eventName, go->name(), e.what());
        } catch (...) {
            Log::Error("Animation event {} in {}: unknown error", eventName, go->name());
        }
    }
}

}  // namespace Engine
