/*
 * Advances values over time by driving pooled slots, which callers reach through handles made of
 * an index and a generation. On each Update, Step adds the frame delta, Evaluate turns the
 * position into progress, Capture reads the start value once the delay has passed, Apply calls the
 * setter and Finish ends the tween. A sequence hands its local time down to its children, so
 * Update skips slots that have a parent. Getters, setters and callbacks may kill or create tweens,
 * so a slot's state is checked again after such calls. Ended slots stay in place as Dead until
 * Compact frees them at the end of Update.
 */
#include "platform/tween/TweenManager.h"

#include <cmath>
#include <type_traits>

#include "platform/core/Log.h"

namespace Engine {

using namespace TweenDetail;

namespace {

// Interpolates without clamping `t`, because an ease may go below 0 or above 1 and the value has
// to overshoot with it.
template <class T>
T LerpValue(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, float>) {
        return a + (b - a) * t;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return Quaternion::SlerpUnclamped(a, b, t);
    } else {
        return T::LerpUnclamped(a, b, t);
    }
}

// Runs a copy, so a callback that replaces itself through its handle does not destroy the
// callable it is running in.
void RunCallback(const TweenCallback& callback) {
    TweenCallback copy = callback;
    copy();
}

// Clears the components whose strength is zero, so a shake direction never points along an axis
// that may not move.
Vector3 MaskAxes(Vector3 v, Vector3 strength) {
    return {strength.x != 0 ? v.x : 0.0f, strength.y != 0 ? v.y : 0.0f, strength.z != 0 ? v.z : 0.0f};
}

// A negative duration becomes 0. The inverse is then 0 as well instead of infinite, and Evaluate
// handles zero durations in a branch of their own that doesn't use it.
void SetDuration(Slot& s, float duration) {
    s.duration = std::max(0.0f, duration);
    s.invDuration = s.duration > 0.0f ? 1.0 / s.duration : 0.0;
}

}  // namespace

TweenManager::TweenManager(RandomGenerator& random_) : random(random_) {}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
    static TweenManager instance;
    return instance;
}

// Turns a handle back into its slot, or null once the tween has ended. The generation goes up when
// a slot dies, so an old handle can't reach the tween that later reuses the same index.
TweenManager::Slot* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    if (index >= slots.Capacity()) return nullptr;
    Slot& s = slots[index];
    return s.generation == generation && s.state == SlotState::Live ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots.Capacity()) return nullptr;
    const Slot& s = slots[index];
    return s.generation == generation && s.state == SlotState::Live ? &s : nullptr;
}

// Prepares a slot that may have been used before, so the fields left from its last tween are reset
// here; its callbacks and data were cleared by FreeSlot. The generation is left alone, since
// handles depend on it. With `playsAlone` false the slot stays out of `active`: Update doesn't
// step it and it is freed along with its sequence.
uint32_t TweenManager::Allocate(bool playsAlone) {
    uint32_t i = slots.Acquire();
    Slot& s = slots[i];
    s.state = SlotState::Live;
    s.ease = DefaultEase;
    s.unscaled = s.captured = s.finished = s.hasId = s.hasLiveness = s.hasOnUpdate = false;
    s.loops = 1;
    s.delay = s.duration = 0;
    s.invDuration = 0;
    s.position = 0;
    s.parent = s.prev = s.next = None;
    s.startInParent = s.spanInParent = 0;
    s.id = 0;
    s.target = nullptr;
    s.listPos = None;
    if (playsAlone) {
        s.listPos = static_cast<uint32_t>(active.size());
        active.push_back(i);
        // Pushed together with `active`, as the two arrays must keep the same length and order.
        activeTargets.push_back(nullptr);
    }
    return i;
}

// Only stores the getter, setter and end value. The getter is not called here but in Capture, on
// the first evaluation that gets past the delay.
template <class T>
Tween TweenManager::MakeTo(TweenGetter<T> get, TweenSetter<T> set, T end, float duration) {
    uint32_t i = Allocate(true);
    Slot& s = slots[i];
    SetDuration(s, duration);
    auto& d = s.data.emplace<ToData<T>>();
    d.get = std::move(get);
    d.set = std::move(set);
    d.end = end;
    return MakeHandle<Tween>(i);
}

Tween TweenManager::To(TweenGetter<float> get, TweenSetter<float> set, float end, float duration) {
    return MakeTo<float>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(TweenGetter<Vector2> get, TweenSetter<Vector2> set, Vector2 end, float duration) {
    return MakeTo<Vector2>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 end, float duration) {
    return MakeTo<Vector3>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(TweenGetter<Quaternion> get, TweenSetter<Quaternion> set, Quaternion end,
                       float duration) {
    return MakeTo<Quaternion>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float duration) {
    return MakeTo<Color>(std::move(get), std::move(set), end, duration);
}

Tween TweenManager::RotateEuler(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 endEuler,
                                float duration) {
    Tween t = MakeTo<Vector3>(std::move(get), std::move(set), endEuler, duration);
    // The shortest turn depends on the start angles, which aren't known yet, so Capture adjusts
    // the end value when it sees this flag.
    slots[t.index].data.get<ToData<Vector3>>().eulerShortest = true;
    return t;
}

Tween TweenManager::Jump(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 end, float power,
                         int jumps, float duration) {
    uint32_t i = Allocate(true);
    Slot& s = slots[i];
    SetDuration(s, duration);
    auto& d = s.data.emplace<JumpData>();
    d.get = std::move(get);
    d.set = std::move(set);
    d.end = end;
    d.power = power;
    // Zero or negative jump counts still give one hop.
    d.jumps = std::max(1, jumps);
    return MakeHandle<Tween>(i);
}

Tween TweenManager::Path(TweenGetter<Vector3> get, TweenSetter<Vector3> set,
                         std::span<const Vector3> waypoints, float duration) {
    if (waypoints.size() > static_cast<size_t>(MaxPathPoints)) {
        Log::Warn("tween path has {} waypoints; keeping the first {}", waypoints.size(), MaxPathPoints);
        waypoints = waypoints.first(MaxPathPoints);
    }
    uint32_t i = Allocate(true);
    Slot& s = slots[i];
    SetDuration(s, duration);
    auto& d = s.data.emplace<PathData>();
    d.get = std::move(get);
    d.set = std::move(set);
    d.points = paths.Acquire();
    PathPoints& p = paths[d.points];
    // Entry 0 is kept for the start value that Capture reads, so three waypoints give a count of 4
    // and fill entries 1 to 3. With no waypoints the count is 1 and the path stays on its start.
    p.count = static_cast<int>(waypoints.size()) + 1;
    for (size_t k = 0; k < waypoints.size(); ++k) p.points[k + 1] = waypoints[k];
    return MakeHandle<Tween>(i);
}

Tween TweenManager::Shake(TweenGetter<Vector3> get, TweenSetter<Vector3> set, float duration,
                          Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    uint32_t i = Allocate(true);
    Slot& s = slots[i];
    SetDuration(s, duration);
    auto& d = s.data.emplace<ShakeData>();
    d.get = std::move(get);
    d.set = std::move(set);
    d.strength = strength;
    d.randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    d.fadeOut = fadeOut;
    // Vibrato is per second, so 10 over 0.5 seconds gives 5 segments. The first and last points
    // carry no offset, so at least 2 segments are needed for one point in between to move; a
    // negative vibrato counts as 0.
    d.segments = std::max(2, Mathf::RoundToInt(static_cast<float>(std::max(0, vibrato)) * s.duration));
    return MakeHandle<Tween>(i);
}

Tween TweenManager::Float(float from, float to, float duration, TweenSetter<float> onValue) {
    // There is no getter to read from, so `fixedStart` below must be set before the first
    // evaluation; it makes Capture keep `from` and skip the call.
    Tween t = MakeTo<float>(nullptr, std::move(onValue), to, duration);
    auto& d = slots[t.index].data.get<ToData<float>>();
    d.fixedStart = true;
    d.start = from;
    return t;
}

// A tween with no duration and no value: Evaluate returns until the delay has passed, then
// finishes it at once, and Finish runs the callback as `onComplete`. Killing it therefore drops
// the call, while completing it makes the call early.
Tween TweenManager::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    uint32_t i = Allocate(true);
    Slot& s = slots[i];
    s.data.emplace<CallbackData>();
    s.delay = std::max(0.0f, delay);
    s.unscaled = ignoreTimeScale;
    s.onComplete = std::move(callback);
    return MakeHandle<Tween>(i);
}

Sequence TweenManager::CreateSequence() {
    uint32_t i = Allocate(true);
    slots[i].data.emplace<SequenceData>();
    return MakeHandle<Sequence>(i);
}

// ---- Update ----

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // A nested Update would end in Compact, which frees slots and moves entries of `active` that
    // the outer loop is still indexing.
    if (busy > 0) {
        Log::Warn("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    {
        BusyScope scope(busy);
        // Only the tweens that existed when the update began; those created by callbacks wait a frame.
        const size_t count = active.size();
        // Indexed rather than iterated, because a callback that creates a tween may make `active`
        // grow and reallocate. Entries aren't removed during the loop; that waits for Compact.
        for (size_t k = 0; k < count; ++k) {
            Slot& s = slots[active[k]];
            if (s.state != SlotState::Live || s.parent != None) continue;
            Step(s, s.unscaled ? unscaledDelta : scaledDelta);
        }
    }
    Compact();
}

// Asks the tween's liveness check, if it has one, and kills the tween with its kill callback when
// the answer is no. A false result means the slot is Dead and must not be evaluated.
bool TweenManager::CheckAlive(Slot& s) {
    if (!s.hasLiveness || s.alive()) return true;
    KillSlot(s, true);
    return false;
}

void TweenManager::Step(Slot& s, float dt) {
    // The liveness check is a caller's function and might itself kill this tween, so the state is
    // tested even when the check passes.
    if (!CheckAlive(s) || s.state != SlotState::Live) return;
    // Written as a negated comparison so that a NaN delta is turned away along with zero and
    // negative ones.
    if (!(dt > 0.0f)) return;
    Evaluate(s, s.position + dt, false);
}

// `position` counts from the start of the delay and runs on across loops. With `toEnd` the delay
// and any remaining loops are skipped and the end value is applied, which is how infinite tweens
// can be completed too.
void TweenManager::Evaluate(Slot& s, double position, bool toEnd) {
    s.position = position;
    if (!toEnd && position < s.delay) return;
    if (s.data.holds<SequenceData>()) {
        EvaluateSequence(s, position, toEnd);
        return;
    }
    if (!s.captured) {
        s.captured = true;
        Capture(s);
        // The getter ran inside Capture and may have killed this tween.
        if (s.state != SlotState::Live) return;
    }

    float raw = 1.0f;
    bool finished = true;
    if (!toEnd) {
        const double t = position - s.delay;
        const double d = s.duration;
        if (d <= 0.0) {
            // With no duration the tween goes straight to its end value. A finite one finishes
            // now; an infinite one writes the end value on every update and goes on until it is
            // killed or completed.
            finished = s.loops >= 0;
        } else if (s.loops < 0 || t < d * s.loops) {
            // Progress within the current loop is the fraction left after whole loops. With a
            // duration of 0.5, 3 loops and 0.8 seconds since the delay, 0.8 * 2 = 1.6, so this is
            // the second loop at 0.6. At 1.5 seconds the branch is no longer taken and the tween
            // finishes.
            const double loops = t * s.invDuration;
            raw = static_cast<float>(loops - std::floor(loops));
            finished = false;
        }
        raw = Mathf::Clamp01(raw);
    }
    // On finishing, the ease is bypassed with an exact 1, so the tween lands on its end value even
    // if the curve doesn't end there.
    Apply(s, finished ? 1.0f : Engine::Evaluate(s.ease, raw), raw);
    if (s.state != SlotState::Live) return;
    if (s.hasOnUpdate) {
        RunCallback(s.onUpdate);
        if (s.state != SlotState::Live) return;
    }
    // Comes last, so the final value has been set and `onUpdate` has run before `onComplete`.
    if (finished) Finish(s);
}

// Works out which loop the sequence is in and the time inside it, then drives the children to that
// time. With `toEnd` it plays out the current loop and stops there.
void TweenManager::EvaluateSequence(Slot& s, double position, bool toEnd) {
    auto& q = s.data.get<SequenceData>();
    // From here on the sequence counts as started, and adding to it is refused.
    s.captured = true;
    const double d = s.duration;
    // A sequence without length plays once whatever its loop count, which also keeps the division
    // by `d` below from being reached with zero.
    const int loops = d > 0.0 ? s.loops : 1;
    bool finished = false;
    int64_t loop = q.currentLoop;
    double local = d;
    if (toEnd) {
        finished = true;
    } else {
        const double t = position - s.delay;
        if (loops >= 0 && t >= d * loops) {
            finished = true;
            loop = loops - 1;
        } else {
            // With a duration of 2, 3 loops and 5 seconds since the delay, `k` is 2 and `local` is
            // 1: the third loop, halfway through.
            const double k = std::floor(t / d);
            loop = static_cast<int64_t>(k);
            local = t - k * d;
        }
    }
    // However many loops one large delta crosses, this plays out and rewinds once, then continues
    // in the loop that was reached.
    if (loop > q.currentLoop) {
        // Play out the rest of this loop, then put everything back where the sequence began.
        DriveChildren(s, d, true);
        if (s.state != SlotState::Live) return;
        RewindChildren(s);
        if (s.state != SlotState::Live) return;
        q.currentLoop = loop;
    }
    DriveChildren(s, local, finished);
    if (s.state != SlotState::Live) return;
    if (s.hasOnUpdate) {
        RunCallback(s.onUpdate);
        if (s.state != SlotState::Live) return;
    }
    if (finished) Finish(s);
}

// Brings each child up to `local`, or to its end with `toEnd`. Evaluating a child can run
// callbacks that kill the whole sequence, so the walk stops as soon as the sequence is no longer
// live.
void TweenManager::DriveChildren(Slot& s, double local, bool toEnd) {
    // Children are ordered by start time, so one that ends at the moment the next begins has
    // written its end value before the next reads its start value.
    for (uint32_t c = s.data.get<SequenceData>().first; c != None;) {
        Slot& child = slots[c];
        const uint32_t next = child.next;
        // A child that finished in this loop is skipped, so its completion callback doesn't run
        // again until RewindChildren clears the flag.
        if (child.state == SlotState::Live && !child.finished) {
            const double at = local - child.startInParent;
            // The list is sorted by start, so no later child can have begun either.
            if (!toEnd && at < 0.0) break;
            // For a child that starts at 1 and spans 0.5, a local time of 1.2 evaluates it at 0.2,
            // while 1.6 lies past its span and sends it to its end. Callback children have a span
            // of 0 and so end as soon as their start is reached.
            const bool end = toEnd || at >= child.spanInParent;
            if (CheckAlive(child)) Evaluate(child, end ? child.spanInParent : at, end);
            if (s.state != SlotState::Live) return;
        }
        c = next;
    }
}

// Puts the children back to their state at the start of a loop. `captured` stays set, so the next
// loop reuses the start values already read; children that never started have none to write back
// and are only reset.
void TweenManager::RewindChildren(Slot& s) {
    auto& q = s.data.get<SequenceData>();
    // Latest first, so where several children drive one value the earliest start wins.
    for (uint32_t c = q.last; c != None;) {
        Slot& child = slots[c];
        const uint32_t prev = child.prev;
        if (child.state == SlotState::Live) {
            child.finished = false;
            child.position = 0;
            if (child.data.holds<SequenceData>()) {
                RewindChildren(child);
                child.data.get<SequenceData>().currentLoop = 0;
            } else if (child.captured) {
                ApplyStart(child);
            }
            if (s.state != SlotState::Live) return;
        }
        c = prev;
    }
}

void TweenManager::Capture(Slot& s) {
    s.data.visit([this](auto& d) {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, ToData<float>> || std::is_same_v<D, ToData<Vector2>> ||
                      std::is_same_v<D, ToData<Vector3>> || std::is_same_v<D, ToData<Quaternion>> ||
                      std::is_same_v<D, ToData<Color>>) {
            if (!d.fixedStart) d.start = d.get();
            if constexpr (std::is_same_v<D, ToData<Vector3>>) {
                // Moves the end to the equivalent angle nearest the start: from 10 to 350 the
                // difference is -20, so the end becomes -10. Capturing again after joining a
                // sequence still works, since -10 and 350 are the same angle.
                if (d.eulerShortest) {
                    d.end = {d.start.x + Mathf::DeltaAngle(d.start.x, d.end.x),
                             d.start.y + Mathf::DeltaAngle(d.start.y, d.end.y),
                             d.start.z + Mathf::DeltaAngle(d.start.z, d.end.z)};
                }
            }
        } else if constexpr (std::is_same_v<D, JumpData>) {
            d.start = d.get();
        } else if constexpr (std::is_same_v<D, PathData>) {
            PathPoints& p = paths[d.points];
            p.points[0] = d.get();
            // Running lengths along the path, used by Apply to find a place by distance. Legs of 3
            // and 4 give 0, 3 and 7.
            p.distance[0] = 0;
            for (int k = 1; k < p.count; ++k)
                p.distance[k] = p.distance[k - 1] + Vector3::Distance(p.points[k - 1], p.points[k]);
        } else if constexpr (std::is_same_v<D, ShakeData>) {
            d.start = d.get();
            d.segment = -1;
        }
    });
}

// Returns the offset at one shake point and remembers its direction, so the next point can swing
// back from it. The first and last points are zero, which ties the shake to the start value at
// both ends.
Vector3 TweenManager::ShakePoint(ShakeData& d, int point) {
    if (point <= 0 || point >= d.segments) return {};
    Vector3 dir;
    // The stored direction is either zero or of length 1, so 0.5 tells the two apart. Zero means
    // there is nothing to swing back from yet, and any direction will do.
    if (d.direction.sqrMagnitude() < 0.5f) {
        dir = random.InsideUnitSphere();
    } else {
        // Roughly back the way it came, turned by up to `randomness` degrees. A flat shake (one axis
        // without strength) turns about that axis so the turn stays in its plane.
        const Vector3 back = -d.direction;
        Vector3 axis;
        if (d.strength.x == 0 && d.strength.y != 0 && d.strength.z != 0) {
            axis = Vector3::right();
        } else if (d.strength.y == 0 && d.strength.x != 0 && d.strength.z != 0) {
            axis = Vector3::up();
        } else if (d.strength.z == 0 && d.strength.x != 0 && d.strength.y != 0) {
            axis = Vector3::forward();
        } else {
            // The cross product is perpendicular to `back`, so turning about it changes the
            // direction by the full angle. If the random vector is nearly parallel, the product is
            // too short to use and the direction stays straight back.
            axis = Vector3::Cross(back, random.InsideUnitSphere());
        }
        const float angle = random.Range(-d.randomness, d.randomness);
        dir = axis.sqrMagnitude() > 1e-6f ? Quaternion::AngleAxis(angle, axis) * back : back;
    }
    // Masking can leave nothing, for instance when the direction lies on an axis without strength.
    // The next lines then fall back to straight back, and after that to the allowed axes in equal
    // parts.
    dir = MaskAxes(dir, d.strength).normalized();
    if (dir.sqrMagnitude() < 0.5f) dir = MaskAxes(-d.direction, d.strength).normalized();
    if (dir.sqrMagnitude() < 0.5f) dir = MaskAxes(Vector3::one(), d.strength).normalized();
    d.direction = dir;
    // Fades in a straight line by point: with 5 segments, point 1 keeps 0.8 of the strength and
    // point 4 keeps 0.2.
    float fade = d.fadeOut ? static_cast<float>(d.segments - point) / static_cast<float>(d.segments) : 1.0f;
    return Vector3::Scale(dir, d.strength) * fade;
}

// Writes the value for the given progress through the setter. `eased` shapes the value, while
// `raw` is the plain share of the loop, which jumps need for evenly timed hops.
void TweenManager::Apply(Slot& s, float eased, float raw) {
    s.data.visit([&](auto& d) {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, ToData<float>> || std::is_same_v<D, ToData<Vector2>> ||
                      std::is_same_v<D, ToData<Vector3>> || std::is_same_v<D, ToData<Quaternion>> ||
                      std::is_same_v<D, ToData<Color>>) {
            // The ends are written exactly rather than through the interpolation's rounding.
            if (eased == 1.0f) {
                d.set(d.end);
            } else if (eased == 0.0f) {
                d.set(d.start);
            } else {
                d.set(LerpValue(d.start, d.end, eased));
            }
        } else if constexpr (std::is_same_v<D, JumpData>) {
            // Both are needed: an ease can touch 1 partway through, while the hop is still in the
            // air.
            if (raw >= 1.0f && eased == 1.0f) {
                d.set(d.end);
                return;
            }
            Vector3 v = Vector3::LerpUnclamped(d.start, d.end, eased);
            float hop = raw * static_cast<float>(d.jumps);
            float phase = hop - std::floor(hop);
            // The parabola 4p(1 - p) is 0 at both ends of a hop and 1 in the middle. With 2 jumps
            // and `raw` at 0.25, `hop` is 0.5, so the first hop is at its full `power`.
            v.y += d.power * 4.0f * phase * (1.0f - phase);
            d.set(v);
        } else if constexpr (std::is_same_v<D, PathData>) {
            const PathPoints& p = paths[d.points];
            if (eased == 1.0f) {
                d.set(p.points[p.count - 1]);
                return;
            }
            if (p.count < 2) {
                d.set(p.points[0]);
                return;
            }
            const float total = p.distance[p.count - 1];
            // With running lengths 0, 3 and 7 and `eased` at 0.5, `at` is 3.5, which falls in the
            // second segment with `u` at 0.5 / 4 = 0.125. An ease that overshoots carries on along
            // the line of the first or last segment, because `u` is not clamped.
            const float at = eased * total;
            int k = 1;
            while (k < p.count - 1 && p.distance[k] < at) ++k;
            const float len = p.distance[k] - p.distance[k - 1];
            // Repeated waypoints make a segment of zero length; taking its end avoids dividing by
            // zero.
            const float u = len > 0.0f ? (at - p.distance[k - 1]) / len : 1.0f;
            d.set(Vector3::LerpUnclamped(p.points[k - 1], p.points[k], u));
        } else if constexpr (std::is_same_v<D, ShakeData>) {
            // Clamped, since an overshooting ease has no shake points beyond the ends to move to.
            const float e = Mathf::Clamp01(eased);
            if (e >= 1.0f) {
                d.set(d.start);
                return;
            }
            // With 5 segments and `e` at 0.5, `x` is 2.5: halfway between points 2 and 3.
            const float x = e * static_cast<float>(d.segments);
            const int seg = Mathf::Clamp(static_cast<int>(x), 0, d.segments - 1);
            // The points are random, so they are drawn when the segment changes and kept while it
            // lasts. Drawing them on every update would make the value jump about.
            if (seg != d.segment) {
                d.from = seg == d.segment + 1 ? d.to : ShakePoint(d, seg);
                d.to = ShakePoint(d, seg + 1);
                d.segment = seg;
            }
            d.set(d.start + Vector3::LerpUnclamped(d.from, d.to, x - static_cast<float>(seg)));
        }
    });
}

// Writes back the start value read earlier, without calling the getter. Callbacks and sequences
// have no value of their own and are left out.
void TweenManager::ApplyStart(Slot& s) {
    s.data.visit([&](auto& d) {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, PathData>) {
            d.set(paths[d.points].points[0]);
        } else if constexpr (std::is_same_v<D, ShakeData>) {
            d.segment = -1;
            d.direction = {};
            d.set(d.start);
        } else if constexpr (!std::is_same_v<D, CallbackData> && !std::is_same_v<D, SequenceData>) {
            d.set(d.start);
        }
    });
}

// ---- Ending ----

void TweenManager::Finish(Slot& s) {
    if (s.parent == None) {
        // Marked Dead with a new generation before `onComplete` runs, so a kill or complete
        // through the old handle inside that callback finds nothing.
        s.state = SlotState::Dead;
        ++s.generation;
        compactNeeded = true;
        if (auto* q = s.data.get_if<SequenceData>()) {
            for (uint32_t c = q->first; c != None; c = slots[c].next) {
                Slot& child = slots[c];
                // Children that finished are still Live, so that loops can replay them. They end
                // here with their sequence, without their kill callbacks, because it completed.
                if (child.state == SlotState::Live) KillSlot(child, false);
            }
        }
    } else {
        // A child only records that it is done and keeps its slot, as its sequence may rewind it.
        // Its `onComplete` therefore runs once in each loop that plays it to the end.
        s.finished = true;
    }
    if (s.onComplete) RunCallback(s.onComplete);
}

void TweenManager::KillSlot(Slot& s, bool notify) {
    if (s.state != SlotState::Live) return;
    // Dead before any callback runs, so a callback that kills or completes it again does nothing.
    s.state = SlotState::Dead;
    ++s.generation;
    compactNeeded = true;
    if (notify && s.onKill) RunCallback(s.onKill);
    if (auto* q = s.data.get_if<SequenceData>()) {
        // A sequence takes its children with it; those killed earlier are passed over by the state
        // check at the top.
        for (uint32_t c = q->first; c != None; c = slots[c].next) KillSlot(slots[c], notify);
    }
}

void TweenManager::CompleteSlot(Slot& s) {
    if (s.state != SlotState::Live) return;
    if (s.parent != None) {
        Log::Warn("Complete on a tween inside a sequence; complete the sequence instead");
        return;
    }
    if (!CheckAlive(s)) return;
    // Runs the normal evaluation with `toEnd`, so a tween completed during its delay still reads
    // its start, sets the end value and runs `onUpdate` before `onComplete`.
    Evaluate(s, s.position, true);
}

void TweenManager::KillFromHandle(Slot& s, bool complete) {
    BusyScope scope(busy);
    if (complete) {
        CompleteSlot(s);
    } else {
        KillSlot(s, true);
    }
}

// Returns a slot to the pool, along with its children or path points. It destroys the stored
// callables, so it must not run while one of them is executing.
void TweenManager::FreeSlot(uint32_t index) {
    Slot& s = slots[index];
    if (auto* q = s.data.get_if<SequenceData>()) {
        for (uint32_t c = q->first; c != None;) {
            // Read before the child's slot goes back to the pool.
            uint32_t next = slots[c].next;
            FreeSlot(c);
            c = next;
        }
    } else if (auto* p = s.data.get_if<PathData>()) {
        paths.Release(p->points);
    }
    // A dead slot had its generation raised when it died; one that is still live needs it now, or
    // its handles would match the next user of the slot.
    if (s.state == SlotState::Live) ++s.generation;
    s.state = SlotState::Free;
    s.listPos = None;
    s.data.reset();
    s.alive.Reset();
    s.onUpdate.Reset();
    s.onComplete.Reset();
    s.onKill.Reset();
    slots.Release(index);
}

// Closes the gaps in `active` and `activeTargets` in one pass, keeping their order. With slots 4,
// 7 and 9 where 7 is dead, 7 is freed, 9 moves to position 1 and its `listPos` follows.
void TweenManager::Compact() {
    if (!compactNeeded) return;
    compactNeeded = false;
    size_t kept = 0;
    for (size_t k = 0; k < active.size(); ++k) {
        const uint32_t i = active[k];
        Slot& s = slots[i];
        // Free: already released with its sequence. Parent set: now driven by a sequence.
        if (s.state == SlotState::Free) continue;
        // Dropped from the list but not freed, as the slot now belongs to its sequence, and
        // FreeSlot on the sequence releases it.
        if (s.parent != None) {
            s.listPos = None;
            continue;
        }
        if (s.state == SlotState::Dead) {
            FreeSlot(i);
            continue;
        }
        s.listPos = static_cast<uint32_t>(kept);
        activeTargets[kept] = activeTargets[k];
        active[kept++] = i;
    }
    active.resize(kept);
    activeTargets.resize(kept);
}

// Keeps the packed copy in step with the slot's target. A slot that isn't in `active` has no
// `listPos` and needs no copy.
void TweenManager::TargetChanged(Slot& s) {
    if (s.listPos != None && s.listPos < active.size()) activeTargets[s.listPos] = s.target;
}

// ---- Queries ----

int TweenManager::KillAll() {
    BusyScope scope(busy);
    int n = 0;
    // Fixed before any kill callback runs, so tweens created by those callbacks survive. The state
    // check below skips those a callback has already killed, and they aren't counted.
    const size_t count = active.size();
    for (size_t k = 0; k < count; ++k) {
        Slot& s = slots[active[k]];
        if (s.state != SlotState::Live || s.parent != None) continue;
        KillSlot(s, true);
        ++n;
    }
    return n;
}

int TweenManager::Kill(const void* target) {
    BusyScope scope(busy);
    // Tweens without a target hold null in the packed array, so a null argument would match them
    // all.
    if (!target) return 0;
    int n = 0;
    const size_t count = active.size();
    for (size_t k = 0; k < count; ++k) {
        if (activeTargets[k] != target) continue;
        Slot& s = slots[active[k]];
        if (s.state != SlotState::Live || s.parent != None || s.target != target) continue;
        KillSlot(s, true);
        ++n;
    }
    return n;
}

int TweenManager::KillById(int id) {
    BusyScope scope(busy);
    int n = 0;
    const size_t count = active.size();
    for (size_t k = 0; k < count; ++k) {
        Slot& s = slots[active[k]];
        // `hasId` is tested too, because a tween without an id holds 0, which may also be a real
        // id.
        if (s.state != SlotState::Live || s.parent != None || !s.hasId || s.id != id) continue;
        KillSlot(s, true);
        ++n;
    }
    return n;
}

int TweenManager::CompleteById(int id) {
    BusyScope scope(busy);
    int n = 0;
    const size_t count = active.size();
    for (size_t k = 0; k < count; ++k) {
        Slot& s = slots[active[k]];
        if (s.state != SlotState::Live || s.parent != None || !s.hasId || s.id != id) continue;
        CompleteSlot(s);
        ++n;
    }
    return n;
}

// Tweens that ended since the last Compact are still listed, so a matching target isn't enough and
// the slot must be live.
bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (size_t k = 0; k < active.size(); ++k) {
        if (activeTargets[k] != target) continue;
        const Slot& s = slots[active[k]];
        if (s.state == SlotState::Live && s.parent == None && s.target == target) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t i : active) {
        const Slot& s = slots[i];
        if (s.state == SlotState::Live && s.parent == None) ++n;
    }
    return n;
}

// ---- Sequences ----

void TweenManager::AddChild(Slot& seq, uint32_t seqIndex, Slot* child, uint32_t childIndex, float start) {
    auto& q = seq.data.get<SequenceData>();
    // From here on Update and the target and id queries pass over the child. Its entry in `active`
    // is dropped by the next Compact, hence the flag.
    child->parent = seqIndex;
    compactNeeded = true;
    child->startInParent = start;
    // Stable order by start time: after every child that starts at or before this one.
    uint32_t after = q.last;
    while (after != None && slots[after].startInParent > start) after = slots[after].prev;
    child->prev = after;
    child->next = after == None ? q.first : slots[after].next;
    if (child->next != None) {
        slots[child->next].prev = childIndex;
    } else {
        q.last = childIndex;
    }
    if (after != None) {
        slots[after].next = childIndex;
    } else {
        q.first = childIndex;
    }
    // The start of the child added most recently, not of the last one in the list: after adding at
    // 2 and then at 0.5, WithLast places the next one at 0.5.
    q.lastStart = start;
    // The duration only grows. A child starting at 0.5 with a span of 2 stretches a sequence of
    // length 1 to 2.5, which is where AtEnd places the next child.
    seq.duration = std::max(seq.duration, start + child->spanInParent);
}

void TweenManager::AddToSequence(uint32_t seqIndex, uint32_t seqGeneration, Tween tween, Placement where,
                                 float time) {
    Slot* seq = Resolve(seqIndex, seqGeneration);
    if (!seq) return;
    // Refusing a sequence that has a parent keeps the parent's stored span true and also rules out
    // cycles, since a sequence can't be given one of its own ancestors.
    if (seq->captured || seq->parent != None) {
        Log::Warn("tween sequence: cannot add to a sequence that has started or sits in another sequence");
        return;
    }
    // A handle from another manager refers to a different pool, where the same index means another
    // tween.
    Slot* child = tween.manager == this ? Resolve(tween.index, tween.generation) : nullptr;
    if (!child || child == seq || child->parent != None) {
        Log::Warn(
            "tween sequence: ignoring a tween that is inactive, already in a sequence or the sequence "
            "itself");
        return;
    }
    // An endless child would have no finite span, and the sequence's length is built from the
    // spans.
    if (child->loops < 0) {
        Log::Warn("tween sequence: a tween with infinite loops plays once inside a sequence");
        child->loops = 1;
    }
    // It restarts under the sequence, whatever it did on its own before.
    child->captured = false;
    child->finished = false;
    child->position = 0;
    // The child's whole running time, including its delay: a delay of 0.5 and 3 loops of 1 second
    // give 3.5.
    child->spanInParent = child->delay + child->duration * static_cast<float>(child->loops);
    auto& q = seq->data.get<SequenceData>();
    float start = where == Placement::AtEnd      ? seq->duration
                  : where == Placement::WithLast ? q.lastStart
                                                 : std::max(0.0f, time);
    AddChild(*seq, seqIndex, child, tween.index, start);
}

void TweenManager::AddCallbackToSequence(uint32_t seqIndex, uint32_t seqGeneration, TweenCallback cb,
                                         bool append, float time) {
    Slot* seq = Resolve(seqIndex, seqGeneration);
    if (!seq) return;
    if (seq->captured || seq->parent != None) {
        Log::Warn("tween sequence: cannot add to a sequence that has started or sits in another sequence");
        return;
    }
    float start = append ? seq->duration : std::max(0.0f, time);
    // Not listed in `active`, as the callback is driven by the sequence from the beginning. Its
    // span stays 0, so it adds no running time of its own, though a start past the current end
    // still lengthens the sequence.
    uint32_t i = Allocate(false);
    Slot& child = slots[i];
    child.data.emplace<CallbackData>();
    child.onComplete = std::move(cb);
    // Allocate may have added a block, but blocks never move, so `seq` is still good.
    AddChild(*seq, seqIndex, &child, i, start);
}

}  // namespace Engine
