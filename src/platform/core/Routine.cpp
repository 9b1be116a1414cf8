/*
 * Runs coroutines across frames. Start wraps a Routine in an entry whose root is the outermost
 * coroutine and whose leaf is the one to resume next; awaiting a child moves leaf down, and the
 * child's end moves it back up. The wait types record their condition in the entry, and
 * ResumeFrame and ResumeEndOfFrame resume the leaf once it is met. Finish destroys the root and
 * recycles the entry with a new generation, which ends old handles. Frame memory comes from free
 * lists by size.
 */
#include "platform/core/Routine.h"

#include <cstdlib>
#include <new>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Engine {

namespace RoutineFrames {
namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap directly.
constexpr size_t kClass = 64;
// Class 63 is the largest one pooled, so frames above 4032 bytes bypass the lists.
constexpr size_t kClasses = 64;
struct FreeNode {
    FreeNode* next;
};
FreeNode* gFree[kClasses] = {};
size_t ClassOf(size_t size) {
    return (size + kClass - 1) / kClass;
}
}  // namespace

void* Allocate(size_t size) {
    size_t c = ClassOf(size);
    if (c < kClasses && gFree[c]) {
        FreeNode* n = gFree[c];
        gFree[c] = n->next;
        return n;
    }
    void* p = std::malloc(c < kClasses ? c * kClass : size);
    if (!p) throw std::bad_alloc();
    return p;
}

// The size must be the one given to Allocate, or the block lands in the wrong class. Pooled blocks
// stay on their list for reuse, with the link stored in the block itself.
void Free(void* p, size_t size) {
    size_t c = ClassOf(size);
    if (c < kClasses) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = gFree[c];
        gFree[c] = n;
        return;
    }
    std::free(p);
}
}  // namespace RoutineFrames

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The parent becomes the leaf before it runs, so its next wait resumes the right
        // coroutine. A root has no continuation; the no-op handle below returns control to Resume.
        if (p.entry) p.entry->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle.promise();
    // The child shares its parent's entry, so waits at any depth are recorded where the scheduler
    // looks.
    child.entry = parent.promise().entry;
    child.continuation = parent;
    if (child.entry) child.entry->leaf = handle;
    return handle;
}

void Routine::await_resume() {
    // Raises the child's error inside the parent, which may catch it; one that ends the root is
    // logged by Resume.
    if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
}

bool RoutineHandle::IsRunning() const {
    // Entries are reused, so inUse alone could refer to a later routine; the generation tells them
    // apart.
    return entry && entry->inUse && entry->generation == generation;
}

namespace {
void SetWait(Routine::Handle h, WaitKind kind, double until) {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    e->leaf = h;
    e->kind = kind;
    e->until = until;
    // ResumeFrame skips entries suspended in the current frame, so even a wait of zero seconds
    // lasts until the next one.
    e->suspendFrame = Time::frameCount();
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::GameTime, Time::timeAsDouble() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::RealTime, Time::realtimeSinceStartupAsDouble() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::NextFrame, 0);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::EndOfFrame, 0);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    SetWait(h, WaitKind::Until, 0);
    if (RoutineEntry* e = h.promise().entry) e->predicate = predicate;
}
void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    SetWait(h, WaitKind::While, 0);
    if (RoutineEntry* e = h.promise().entry) e->predicate = predicate;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
    for (RoutineEntry* e : freeEntries) delete e;
}

RoutineEntry* RoutineScheduler::NewEntry() {
    RoutineEntry* e;
    if (!freeEntries.empty()) {
        e = freeEntries.back();
        freeEntries.pop_back();
    } else {
        e = new RoutineEntry();
    }
    e->inUse = true;
    e->running = false;
    e->stopRequested = false;
    e->kind = WaitKind::Ready;
    return e;
}

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.Valid()) return {};
    RoutineEntry* e = NewEntry();
    e->root = routine.Release();
    e->leaf = e->root;
    e->host = host;
    e->root.promise().entry = e;
    entries.push_back(e);
    if (host) host->Routines().push_back(e);
    // Taken before the first run, because a routine that ends at once makes Finish raise the
    // generation; the handle returned then correctly reads as not running.
    RoutineHandle handle{e, e->generation};
    Resume(e);
    return handle;
}

void RoutineScheduler::Resume(RoutineEntry* e) {
    e->running = true;
    // Cleared before resuming: the body sets its next wait during resume(), and clearing
    // afterwards would erase it.
    e->kind = WaitKind::Ready;
    e->predicate = {};
    e->leaf.resume();
    e->running = false;
    if (e->root.done() || e->stopRequested) {
        if (e->root.done() && e->root.promise().error) {
            try {
                std::rethrow_exception(e->root.promise().error);
            } catch (const std::exception& ex) {
                Log::Error("Routine on {} stopped by an error: {}",
                           e->host && e->host->gameObject() ? e->host->gameObject()->name() : "(none)",
                           ex.what());
            } catch (...) {
                Log::Error("Routine stopped by an unknown error");
            }
        }
        Finish(e);
    }
}

void RoutineScheduler::Finish(RoutineEntry* e) {
    if (!e->inUse) return;
    if (e->running) {  // stopped from inside itself: finish once it has suspended
        e->stopRequested = true;
        return;
    }
    if (e->host) {
        auto& list = e->host->Routines();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == e) {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        }
    }
    // Destroying the frame runs destructors of its locals, which may call the scheduler again. The
    // entry is therefore unlinked and recycled first, and the root kept in a local.
    Routine::Handle root = e->root;
    e->root = {};
    e->leaf = {};
    e->host = nullptr;
    e->predicate = {};
    e->inUse = false;
    ++e->generation;
    for (auto& slot : entries) {
        if (slot == e) {
            // Emptied rather than erased, since a pass may be indexing this vector; Compact closes
            // the gaps once no pass is active.
            slot = nullptr;
            break;
        }
    }
    needsCompact = true;
    freeEntries.push_back(e);
    // Destroying the root frame destroys any child frames it is awaiting.
    if (root) root.destroy();
    if (iterating == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.IsRunning()) Finish(handle.entry);
}

void RoutineScheduler::StopAll(Behaviour* host) {
    if (!host) return;
    auto& list = host->Routines();
    // Copy: Finish edits the host's list.
    while (!list.empty()) {
        RoutineEntry* e = list.back();
        // Finish would only flag a running routine and leave it in the list, so this loop would
        // never end. It is unlinked here instead, and Resume finishes it after it suspends,
        // without touching the host.
        if (e->running) {
            e->stopRequested = true;
            list.pop_back();
            e->host = nullptr;
            continue;
        }
        Finish(e);
    }
}

void RoutineScheduler::Compact() {
    if (!needsCompact) return;
    size_t w = 0;
    for (size_t r = 0; r < entries.size(); ++r)
        if (entries[r]) entries[w++] = entries[r];
    entries.resize(w);
    needsCompact = false;
}

void RoutineScheduler::ResumeFrame(int frame, double gameTime, double realTime) {
    ++iterating;
    size_t count = entries.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = entries[i];
        if (!e || e->running || e->suspendFrame >= frame) continue;
        bool ready = false;
        switch (e->kind) {
            case WaitKind::Ready:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameTime:
                ready = gameTime >= e->until;
                break;
            case WaitKind::RealTime:
                ready = realTime >= e->until;
                break;
            case WaitKind::EndOfFrame:
                ready = false;
                break;
            case WaitKind::Until:
                // An empty predicate counts as met, here and for While, so the routine cannot wait
                // forever on it.
                ready = !e->predicate || e->predicate();
                break;
            case WaitKind::While:
                ready = !e->predicate || !e->predicate();
                break;
        }
        // A predicate may have stopped this very routine.
        if (ready && entries[i] == e && e->inUse) Resume(e);
    }
    --iterating;
    if (iterating == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame(int frame) {
    ++iterating;
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = entries[i];
        // No suspendFrame test here: a wait begun earlier in this frame ends in this frame. A
        // routine that waits for the end of frame again is not revisited, as each index is passed
        // once.
        if (!e || e->running || e->kind != WaitKind::EndOfFrame) continue;
        Resume(e);
    }
    --iterating;
    if (iterating == 0) Compact();
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    for (auto* e : entries)
        if (e) ++n;
    return n;
}

void RoutineScheduler::Clear() {
    while (!entries.empty()) {
        RoutineEntry* e = entries.back();
        if (!e) {
            entries.pop_back();
            continue;
        }
        // With running still set, Finish would only request a stop and the entry would stay, so
        // the loop would not end.
        e->running = false;
        Finish(e);
        Compact();
    }
}

}  // namespace Engine
