#pragma once
// Handles to tweens and sequences run by a TweenManager.
//
// A handle is a small value (manager, slot, generation). Once its tween completes or is killed
// the slot's generation moves on, so an old handle reads as inactive and every call on it does
// nothing: keeping stale handles around is harmless.
//
//   Tween t = tweens.To(getter, setter, Vector3{0, 2, 0}, 0.5f)
//                 .SetEase(Ease::OutBack).SetDelay(0.1f).SetTarget(&box).OnComplete([&] { ... });
//
// Value channels are plain callables: a getter read once when the tween starts (the first update
// after its delay, or when its sequence reaches it) and a setter called every update. An optional
// liveness check (SetLiveness) is asked before every update; once it says the target is gone the
// tween is killed without completing.
//
// Setters called on a tween inside a sequence after it was added change its behaviour but not its
// place in the sequence's timeline, which is fixed when it is added: configure tweens first.
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InplaceFunction.h"

namespace Engine {

class TweenManager;

using TweenCallback = InplaceFunction<void()>;
using TweenLiveness = InplaceFunction<bool()>;
template <class T>
using TweenGetter = InplaceFunction<T()>;
template <class T>
using TweenSetter = InplaceFunction<void(T)>;

// Restart: each loop plays from the start value again.
enum class LoopType : uint8_t { Restart };

// Ids given as text are hashed (FNV-1a) into the same integer space as numeric ids.
constexpr int TweenIdFromName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

template <class Derived>
class TweenHandle {
public:
    // Seconds before the tween starts (once, not per loop).
    Derived SetDelay(float seconds) const;
    // loops: -1 plays for ever (and never completes); 0 counts as 1.
    Derived SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Derived SetId(int id) const;
    Derived SetId(std::string_view name) const { return SetId(TweenIdFromName(name)); }
    // An identity for Kill(target) and IsTweening(target); never dereferenced.
    Derived SetTarget(const void* target) const;
    // true: advance with unscaled (real) time, so the tween runs while the game is paused.
    Derived SetUpdate(bool unscaled) const;
    Derived SetLiveness(TweenLiveness alive) const;
    Derived OnUpdate(TweenCallback callback) const;
    // Runs once, after the last loop, or on Complete(). Never on a kill.
    Derived OnComplete(TweenCallback callback) const;
    // Runs when the tween is killed (by handle, target, id, all, or a failed liveness check).
    Derived OnKill(TweenCallback callback) const;

    // Stops the tween where it is; with complete = true this is Complete().
    void Kill(bool complete = false) const;
    // Jumps to the end value and runs the completion callback (a tween inside a sequence is
    // completed through its sequence instead).
    void Complete() const;
    bool IsActive() const;
    // Seconds played since the delay ended, across loops.
    float Elapsed() const;
    // One loop's length in seconds (a sequence's timeline length).
    float Duration() const;
    int Loops() const;

    bool operator==(const TweenHandle& o) const {
        return manager == o.manager && index == o.index && generation == o.generation;
    }

protected:
    TweenHandle() = default;
    TweenHandle(TweenManager* m, uint32_t i, uint32_t g) : manager(m), index(i), generation(g) {}
    Derived Self() const { return static_cast<const Derived&>(*this); }

    TweenManager* manager = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;

    friend class TweenManager;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    Tween SetEase(Ease ease) const;

private:
    Tween(TweenManager* m, uint32_t i, uint32_t g) : TweenHandle(m, i, g) {}
    friend class TweenManager;
    friend class Sequence;
};

// A timeline of tweens and callbacks. Added tweens belong to the sequence: they stop updating on
// their own, their start values are read when the sequence reaches them, and they are killed with
// it. The sequence's own time is linear (ease its tweens instead). Add everything before the
// sequence starts playing, and build a sequence completely before adding it to another one.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    // Adds the tween at the current end of the timeline.
    Sequence Append(Tween tween) const;
    // Adds the tween at the start time of the last thing added.
    Sequence Join(Tween tween) const;
    // Adds the tween at an absolute time in the timeline.
    Sequence Insert(float time, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(TweenCallback callback) const;
    Sequence InsertCallback(float time, TweenCallback callback) const;

    Sequence Append(Sequence s) const { return Append(s.AsTween()); }
    Sequence Join(Sequence s) const { return Join(s.AsTween()); }
    Sequence Insert(float time, Sequence s) const { return Insert(time, s.AsTween()); }

    Tween AsTween() const { return Tween(manager, index, generation); }
    operator Tween() const { return AsTween(); }

private:
    Sequence(TweenManager* m, uint32_t i, uint32_t g) : TweenHandle(m, i, g) {}
    friend class TweenManager;
};

}  // namespace Engine
