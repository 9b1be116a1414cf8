#pragma once
// Runs every tween and sequence of a run. The frame loop calls Update once per frame with the
// game (scaled) and real (unscaled) frame deltas; each tween advances by the one it chose.
//
// Timing rules:
// - A tween created before Update advances by that Update's full delta. A tween created during
//   Update (from a callback) first advances on the next Update.
// - The delay runs before the start value is read; the start value is read on the first update
//   that reaches the end of the delay, and every loop restarts from that same value.
// - A delta of zero advances nothing and runs no callbacks, so scaled tweens stand still at time
//   scale 0 while unscaled ones go on.
// - Kill never runs the completion callback; Complete runs it exactly once. Killing or completing
//   any tween from any callback is safe. Tweens with infinite loops never complete on their own.
//
// Tweens and sequences live in pools owned by the manager; after warm-up a steady stream of
// tweens allocates nothing.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSlot.h"

namespace Engine {

class TweenManager {
public:
    // Shake offsets are drawn from `random` (the run's generator unless a test passes its own).
    explicit TweenManager(RandomGenerator& random = Random::Generator());
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // The run's manager, driven by the frame loop.
    static TweenManager& Instance();

    void Update(float scaledDelta, float unscaledDelta);

    // From the getter's value (read at start) to `end`.
    Tween To(TweenGetter<float> get, TweenSetter<float> set, float end, float duration);
    Tween To(TweenGetter<Vector2> get, TweenSetter<Vector2> set, Vector2 end, float duration);
    Tween To(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 end, float duration);
    // Slerps along the shortest arc between the two orientations.
    Tween To(TweenGetter<Quaternion> get, TweenSetter<Quaternion> set, Quaternion end, float duration);
    Tween To(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float duration);
    // Euler angles in degrees, each axis turning by its shortest angle to the end; the tween ends on
    // the equivalent of `endEuler` nearest the start (start 350, end 10 turns +20 and ends at 370).
    Tween RotateEuler(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 endEuler, float duration);
    // x and z ease from the start to `end`; y follows the eased straight line plus `jumps` hops,
    // each peaking `power` above it, spread evenly over the (uneased) duration.
    Tween Jump(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 end, float power, int jumps,
               float duration);
    // From the start through up to 16 waypoints in straight segments at constant speed (the ease
    // shapes the distance travelled). Extra waypoints are dropped with a warning.
    Tween Path(TweenGetter<Vector3> get, TweenSetter<Vector3> set, std::span<const Vector3> waypoints,
               float duration);
    Tween Path(TweenGetter<Vector3> get, TweenSetter<Vector3> set, std::initializer_list<Vector3> waypoints,
               float duration) {
        return Path(std::move(get), std::move(set),
                    std::span<const Vector3>(waypoints.begin(), waypoints.size()), duration);
    }
    // Random offsets around the start value, at most `strength` on each axis. `vibrato` is the number
    // of shake points per second; `randomness` (0..180 degrees) is how far each new direction may
    // turn away from straight back; fadeOut shrinks the offsets towards the end. Always ends exactly
    // on the start value.
    Tween Shake(TweenGetter<Vector3> get, TweenSetter<Vector3> set, float duration, Vector3 strength,
                int vibrato = 10, float randomness = 90, bool fadeOut = true);
    // A value from `from` to `to`, handed to onValue every update.
    Tween Float(float from, float to, float duration, TweenSetter<float> onValue);
    // Calls `callback` once after `delay` seconds of game time, or of real time with ignoreTimeScale.
    // Killing the returned tween cancels the call.
    Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);
    Sequence CreateSequence();

    // Kills return how many tweens they killed. Target and id queries look at tweens and sequences
    // that play on their own; a tween inside a sequence goes with its sequence.
    int KillAll();
    int Kill(const void* target);
    int KillById(int id);
    int KillById(std::string_view name) { return KillById(TweenIdFromName(name)); }
    int CompleteById(int id);
    int CompleteById(std::string_view name) { return CompleteById(TweenIdFromName(name)); }
    bool IsTweening(const void* target) const;

    // Live tweens and sequences playing on their own.
    int ActiveCount() const;
    // Slots in the pool, used or not.
    int PoolCapacity() const { return static_cast<int>(slots.Capacity()); }

private:
    template <class>
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    enum class Placement { AtEnd, WithLast, AtTime };
    using Slot = TweenDetail::Slot;

    Slot* Resolve(uint32_t index, uint32_t generation);
    const Slot* Resolve(uint32_t index, uint32_t generation) const;
    uint32_t Allocate(bool playsAlone);
    template <class Handle>
    Handle MakeHandle(uint32_t index) {
        return Handle(this, index, slots[index].generation);
    }
    template <class T>
    Tween MakeTo(TweenGetter<T> get, TweenSetter<T> set, T end, float duration);

    void Step(Slot& s, float dt);
    void Evaluate(Slot& s, double position, bool toEnd);
    void EvaluateSequence(Slot& s, double position, bool toEnd);
    void DriveChildren(Slot& s, double local, bool toEnd);
    void RewindChildren(Slot& s);
    void Capture(Slot& s);
    void Apply(Slot& s, float eased, float raw);
    void ApplyStart(Slot& s);
    Vector3 ShakePoint(TweenDetail::ShakeData& d, int point);
    bool CheckAlive(Slot& s);
    void Finish(Slot& s);
    void KillSlot(Slot& s, bool notify);
    void CompleteSlot(Slot& s);
    void KillFromHandle(Slot& s, bool complete);
    void FreeSlot(uint32_t index);
    void Compact();
    void TargetChanged(Slot& s);

    void AddChild(Slot& seq, uint32_t seqIndex, Slot* child, uint32_t childIndex, float start);
    void AddToSequence(uint32_t seqIndex, uint32_t seqGeneration, Tween child, Placement where, float time);
    void AddCallbackToSequence(uint32_t seqIndex, uint32_t seqGeneration, TweenCallback cb, bool append,
                               float time);

    RandomGenerator& random;
    TweenDetail::BlockPool<Slot, 8> slots;
    TweenDetail::BlockPool<TweenDetail::PathPoints, 5> paths;
    // Indices of slots that play on their own, in creation order. Dead entries and entries taken
    // over by a sequence are dropped (and dead slots freed) after each Update.
    std::vector<uint32_t> active;
    // The targets of `active`, side by side, so kills by target scan a packed array.
    std::vector<const void*> activeTargets;
    // Above zero while tween code that may run callbacks is on the stack; Update is refused then, so
    // no slot is freed under a running callback.
    int busy = 0;
    struct BusyScope {
        int& count;
        explicit BusyScope(int& c) : count(c) { ++count; }
        ~BusyScope() { --count; }
    };
    // Something in `active` died or joined a sequence since the last compaction.
    bool compactNeeded = false;
};

}  // namespace Engine
