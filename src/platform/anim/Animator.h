#pragma once
// A small stand-in for the engine's animator: integer parameters and triggers (by name or by
// hash), one playing clip chosen by the controller's transitions or by Play, and the clips'
// events delivered to the receivers on the same object. There is no skeleton: the renderer
// reads the parameters, the playing clip and its normalised time to pose characters itself.
//
// The animator advances in its LateUpdate on game time (so it pauses at timeScale 0), after
// every Update, routine and tween of the frame: a trigger set anywhere in the frame's logic is
// taken in the same frame. An update first applies at most one transition, then moves the clip
// on by deltaTime × speed and fires each event whose time it passed, once per pass through the
// clip (an event at 0 fires when the clip starts). A clip left before an event's time never
// fires that event. Parameters, triggers and the playing clip survive deactivation, so a pooled
// character keeps the pose its controller last set.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"

namespace Engine {

// Components on the animator's object that want its clips' events (the game's
// AnimationEventTrigger) implement this.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

class Animator : public Behaviour {
public:
    // Stable across runs and builds (32-bit FNV-1a of the name).
    static int StringToHash(std::string_view name);

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> c) { SetController(std::move(c)); }

    // Takes the controller and starts its default clip.
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return ctrl.get(); }

    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;

    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsTriggerSet(int hash) const;

    // Every integer back to 0 and every trigger cleared, the default clip from its start: the
    // state of an animator just given its controller, without giving up its storage.
    void Rewind();

    // Starts a clip from its beginning at once (an unknown name logs a warning).
    void Play(std::string_view clipName) { Play(StringToHash(clipName), clipName); }
    void Play(int clipHash) { Play(clipHash, {}); }

    float speed = 1.0f;

    // What the renderer poses from.
    struct IntegerParameter {
        int hash;
        std::string name;  // empty when only ever set by hash
        int value;
    };
    const std::vector<IntegerParameter>& Integers() const { return integers; }
    const AnimationClip* currentClip() const { return clip; }
    std::string_view CurrentClipName() const;
    bool IsPlaying(std::string_view clipName) const;
    float clipTime() const { return time; }
    // 0..1 through the current pass of the clip; a finished one-shot clip reads 1.
    float normalizedTime() const;
    int loopCount() const { return loops; }

    // Moves the animator on by `deltaSeconds` of its time; LateUpdate calls it with deltaTime.
    void Advance(float deltaSeconds);
    void LateUpdate() override;

private:
    void Play(int clipHash, std::string_view nameForErrors);
    void StartClip(const AnimationClip* c);
    void ApplyTransition();
    void AdvanceClip(float d);
    bool FireEvents(float from, float to, bool includeEnd);
    void Deliver(const std::string& eventName);
    IntegerParameter* FindInteger(int hash);

    std::shared_ptr<const AnimatorController> ctrl;
    std::vector<IntegerParameter> integers;
    std::vector<int> triggers;
    const AnimationClip* clip = nullptr;
    float time = 0;
    int loops = 0;
    bool fresh = false;     // just started: events at time 0 still to fire
    bool finished = false;  // a one-shot clip reached its end
    unsigned playSerial = 0;
};

}  // namespace Engine
