/*
 * Carries out the calls made on tween and sequence handles. Plain settings are written straight
 * into the manager's slot, so they act on the live tween at once; kills, target changes and adding
 * children go to the manager. Setters return the handle by value, so a chain of calls runs through
 * even when the handle is stale. Sequence methods that add something pass on their index and
 * generation unresolved.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

namespace Engine {

// Every call resolves the handle first; a stale handle resolves to nothing and the call is a no-op.
#define AISLES_TWEEN_SLOT(slot)                                                        \
    TweenDetail::Slot* slot = manager ? manager->Resolve(index, generation) : nullptr; \
    if (!slot) return Self()

template <class Derived>
Derived TweenHandle<Derived>::SetDelay(float seconds) const {
    AISLES_TWEEN_SLOT(s);
    s->delay = std::max(0.0f, seconds);
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::SetLoops(int loops, LoopType) const {
    AISLES_TWEEN_SLOT(s);
    // A negative count is stored as -1, so -5 also plays for ever, and 0 becomes 1. Elapsed relies
    // on a negative count meaning endless.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::SetId(int id) const {
    AISLES_TWEEN_SLOT(s);
    s->id = id;
    // A separate flag is needed because no integer is free to mean "no id": a hashed name can give
    // 0 or a negative number.
    s->hasId = true;
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::SetTarget(const void* target) const {
    AISLES_TWEEN_SLOT(s);
    s->target = target;
    // Called after the write, so the slot handed over already holds the new target.
    manager->TargetChanged(*s);
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::SetUpdate(bool unscaled) const {
    AISLES_TWEEN_SLOT(s);
    s->unscaled = unscaled;
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::SetLiveness(TweenLiveness alive) const {
    AISLES_TWEEN_SLOT(s);
    s->alive = std::move(alive);
    // Read from the slot, not from the parameter, which is empty after the move. Passing an empty
    // callable therefore clears both the check and its flag.
    s->hasLiveness = static_cast<bool>(s->alive);
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::OnUpdate(TweenCallback callback) const {
    AISLES_TWEEN_SLOT(s);
    s->onUpdate = std::move(callback);
    s->hasOnUpdate = static_cast<bool>(s->onUpdate);
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::OnComplete(TweenCallback callback) const {
    AISLES_TWEEN_SLOT(s);
    s->onComplete = std::move(callback);
    return Self();
}

template <class Derived>
Derived TweenHandle<Derived>::OnKill(TweenCallback callback) const {
    AISLES_TWEEN_SLOT(s);
    s->onKill = std::move(callback);
    return Self();
}

#undef AISLES_TWEEN_SLOT

template <class Derived>
void TweenHandle<Derived>::Kill(bool complete) const {
    TweenDetail::Slot* s = manager ? manager->Resolve(index, generation) : nullptr;
    if (s) manager->KillFromHandle(*s, complete);
}

template <class Derived>
void TweenHandle<Derived>::Complete() const {
    Kill(true);
}

template <class Derived>
bool TweenHandle<Derived>::IsActive() const {
    return manager && manager->Resolve(index, generation) != nullptr;
}

template <class Derived>
float TweenHandle<Derived>::Elapsed() const {
    const TweenDetail::Slot* s = manager ? std::as_const(*manager).Resolve(index, generation) : nullptr;
    if (!s) return 0.0f;
    // position includes the delay, so that is taken off first. With a delay of 0.5, a duration of
    // 1 and 3 loops, position 4 gives 3.5, which the next line caps at 3; an endless tween has no
    // cap.
    double played = std::max(0.0, s->position - s->delay);
    if (s->loops >= 0) played = std::min(played, static_cast<double>(s->duration) * s->loops);
    return static_cast<float>(played);
}

template <class Derived>
float TweenHandle<Derived>::Duration() const {
    const TweenDetail::Slot* s = manager ? std::as_const(*manager).Resolve(index, generation) : nullptr;
    return s ? s->duration : 0.0f;
}

template <class Derived>
int TweenHandle<Derived>::Loops() const {
    const TweenDetail::Slot* s = manager ? std::as_const(*manager).Resolve(index, generation) : nullptr;
    return s ? s->loops : 0;
}

// The member bodies live in this file, so other files can link only against the handle types
// instantiated here. A new handle type needs its own line, placed after the definitions above.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

Tween Tween::SetEase(Ease ease) const {
    TweenDetail::Slot* s = manager ? manager->Resolve(index, generation) : nullptr;
    if (s) s->ease = ease;
    return *this;
}

Sequence Sequence::Append(Tween tween) const {
    if (manager) manager->AddToSequence(index, generation, tween, TweenManager::Placement::AtEnd, 0.0f);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (manager) manager->AddToSequence(index, generation, tween, TweenManager::Placement::WithLast, 0.0f);
    return *this;
}

Sequence Sequence::Insert(float time, Tween tween) const {
    if (manager) manager->AddToSequence(index, generation, tween, TweenManager::Placement::AtTime, time);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenDetail::Slot* s = manager ? manager->Resolve(index, generation) : nullptr;
    // Silence is just a longer timeline with no child: a sequence of 2 seconds given 0.5 becomes
    // 2.5. The call is ignored once the slot is captured or has a parent, since a parent fixes its
    // child's place when it is added.
    if (s && !s->captured && s->parent == TweenDetail::None) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback) const {
    // The flag chooses the place: true puts the callback at the end of the timeline, while
    // InsertCallback passes false with an absolute time.
    if (manager) manager->AddCallbackToSequence(index, generation, std::move(callback), true, 0.0f);
    return *this;
}

Sequence Sequence::InsertCallback(float time, TweenCallback callback) const {
    if (manager) manager->AddCallbackToSequence(index, generation, std::move(callback), false, time);
    return *this;
}

}  // namespace Engine
