#pragma once
// Routines: multi-frame procedures written as C++20 coroutines.
//
//   Routine Blink(Foo* self) {
//       co_await WaitForSeconds{0.5f};      // game time (stops at time scale 0)
//       co_await WaitForSecondsRealtime{1}; // real time
//       co_await NextFrame{};
//       co_await WaitForEndOfFrame{};
//       co_await WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();            // runs the child to its end, then goes on
//   }
//   behaviour->StartCoroutine(Blink(this));
//
// A routine runs at once up to its first wait when started; waits resume after Update (end-of-frame
// waits after drawing), never in the frame they were entered, except the end-of-frame wait.
// A routine stops when its host is deactivated or destroyed, or when stopped by handle.
// Frames come from a size-class pool, so steady use allocates nothing.
//
// Lambdas written inside a co_await expression may capture only plain values, pointers and
// handles: g++ 12 destroys such closure temporaries twice, so a captured std::shared_ptr or
// std::string would be released twice. WaitUntil and WaitWhile enforce this at compile time;
// keep anything heavier in a local variable of the routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <type_traits>
#include <vector>

namespace Engine {

class Behaviour;
struct RoutineEntry;

namespace RoutineFrames {
void* Allocate(size_t size);
void Free(void* p, size_t size);
}  // namespace RoutineFrames

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<promise_type> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* p, size_t size) { RoutineFrames::Free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    Handle handle;
};

// Handle to a started routine; stale handles are harmless.
struct RoutineHandle {
    RoutineEntry* entry = nullptr;
    uint32_t generation = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

enum class WaitKind : uint8_t { Ready, NextFrame, GameTime, RealTime, EndOfFrame, Until, While };

// A condition polled once a frame, stored inline. Trivially copyable and destructible on purpose
// (see the note at the top of this file).
struct RoutinePredicate {
    alignas(16) unsigned char storage[48] = {};
    bool (*call)(const void*) = nullptr;
    bool operator()() const { return call(storage); }
    explicit operator bool() const { return call != nullptr; }

    template <typename F>
    static RoutinePredicate From(const F& f) {
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "capture only pointers, handles and plain values in a routine's condition");
        static_assert(sizeof(F) <= sizeof(storage) && alignof(F) <= 16, "condition captures too much");
        RoutinePredicate p;
        new (p.storage) F(f);
        p.call = [](const void* s) -> bool { return (*static_cast<const F*>(s))(); };
        return p;
    }
};

// The scheduler's record of one started routine.
struct RoutineEntry {
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost coroutine, the one that is waiting
    Behaviour* host = nullptr;
    WaitKind kind = WaitKind::Ready;
    double until = 0;
    int suspendFrame = 0;
    RoutinePredicate predicate;
    uint32_t generation = 1;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
};

// Awaitables. Each records what its routine waits for in the routine's entry.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    RoutinePredicate predicate;
    template <typename F>
    WaitUntil(const F& f) : predicate(RoutinePredicate::From(f)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    RoutinePredicate predicate;
    template <typename F>
    WaitWhile(const F& f) : predicate(RoutinePredicate::From(f)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Owns every started routine and resumes them at their phases of the frame.
class RoutineScheduler {
public:
    RoutineHandle Start(Behaviour* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* host);
    // Resumes routines whose waits are over (all kinds but end-of-frame).
    void ResumeFrame(int frame, double gameTime, double realTime);
    void ResumeEndOfFrame(int frame);
    size_t ActiveCount() const;
    void Clear();
    ~RoutineScheduler();

private:
    void Resume(RoutineEntry* e);
    void Finish(RoutineEntry* e);
    RoutineEntry* NewEntry();
    void Compact();

    std::vector<RoutineEntry*> entries;  // live entries in start order; finished ones are nulled
    std::vector<RoutineEntry*> freeEntries;
    int iterating = 0;
    bool needsCompact = false;
};

}  // namespace Engine
