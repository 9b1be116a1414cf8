#pragma once
// The pooled record behind a tween handle. Internal to the tween engine; game code uses Tween,
// Sequence and TweenManager.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Engine::TweenDetail {

inline constexpr uint32_t None = 0xffffffffu;
inline constexpr int MaxPathPoints = 16;

enum class SlotState : uint8_t { Free, Live, Dead };

// Values before callables: the update reads the values and the setter, rarely the getter.
template <class T>
struct ToData {
    T start{};
    T end{};
    bool fixedStart = false;     // Float(): the start is given, there is no getter
    bool eulerShortest = false;  // Euler angles: each axis turns the short way round
    TweenSetter<T> set;
    TweenGetter<T> get;
};

struct JumpData {
    Vector3 start, end;
    float power = 0;
    int jumps = 1;
    TweenSetter<Vector3> set;
    TweenGetter<Vector3> get;
};

// The start point and the waypoints, with the path length up to each point.
struct PathPoints {
    Vector3 points[MaxPathPoints + 1];
    float distance[MaxPathPoints + 1] = {};
    int count = 0;
};

struct PathData {
    uint32_t points = None;  // index into the manager's path pool
    TweenSetter<Vector3> set;
    TweenGetter<Vector3> get;
};

struct ShakeData {
    TweenSetter<Vector3> set;
    TweenGetter<Vector3> get;
    Vector3 start, strength;
    Vector3 from, to, direction;  // offsets at the ends of the current segment
    float randomness = 90;
    int segments = 2;
    int segment = -1;
    bool fadeOut = true;
};

struct SequenceData {
    uint32_t first = None, last = None;  // children ordered by start time
    float lastStart = 0;
    int64_t currentLoop = 0;
};

struct CallbackData {};

// A tagged union like std::variant, but with its tag in front of the value so the tag and the
// value's first fields share a cache line (the update loop dispatches on it for every tween).
template <class... Ts>
class TaggedUnion {
public:
    TaggedUnion() = default;
    TaggedUnion(const TaggedUnion&) = delete;
    TaggedUnion& operator=(const TaggedUnion&) = delete;
    ~TaggedUnion() { reset(); }

    template <class T>
    static constexpr uint8_t TagOf() {
        uint8_t tag = 0, i = 1;
        ((std::is_same_v<T, Ts> ? (void)(tag = i) : (void)0, ++i), ...);
        return tag;
    }

    template <class T>
    T& emplace() {
        static_assert(TagOf<T>() != 0, "not a payload type");
        reset();
        T* p = ::new (static_cast<void*>(storage)) T();
        tag = TagOf<T>();
        return *p;
    }
    void reset() {
        visit([](auto& d) {
            using D = std::decay_t<decltype(d)>;
            d.~D();
        });
        tag = 0;
    }
    template <class T>
    bool holds() const {
        return tag == TagOf<T>();
    }
    template <class T>
    T* get_if() {
        return holds<T>() ? std::launder(reinterpret_cast<T*>(storage)) : nullptr;
    }
    template <class T>
    T& get() {
        return *std::launder(reinterpret_cast<T*>(storage));
    }
    // Calls f with the held value; does nothing when empty.
    template <class F>
    void visit(F&& f) {
        uint8_t i = 1;
        ((tag == i++ ? (void)f(*std::launder(reinterpret_cast<Ts*>(storage))) : (void)0), ...);
    }

private:
    uint8_t tag = 0;
    alignas(Ts...) unsigned char storage[std::max({sizeof(Ts)...})];
};

// Most common kinds first: visit tests the tags in this order.
using Payload = TaggedUnion<ToData<Vector3>, ToData<float>, ToData<Color>, ToData<Quaternion>,
                            ToData<Vector2>, JumpData, SequenceData, CallbackData, ShakeData, PathData>;

struct Slot {
    // Hot fields first: the update loop reads these for every tween.
    uint32_t generation = 1;
    SlotState state = SlotState::Free;
    Ease ease = DefaultEase;
    bool unscaled = false;
    bool captured = false;  // start value read (a sequence: started playing)
    bool finished = false;  // inside a sequence: done for the current loop
    bool hasId = false;
    bool hasLiveness = false;
    bool hasOnUpdate = false;
    int loops = 1;
    float delay = 0;
    float duration = 0;
    double invDuration = 0;  // 1 / duration for tweens (the update multiplies instead of dividing)
    double position = 0;     // seconds since creation (or since the parent reached it), delay included
    uint32_t parent = None, prev = None, next = None;
    uint32_t listPos = None;  // position in the manager's list of tweens that play on their own
    float startInParent = 0, spanInParent = 0;
    int id = 0;
    const void* target = nullptr;
    Payload data;
    TweenLiveness alive;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    TweenCallback onKill;
};

// Fixed-size blocks that never move, so references stay valid while callbacks add more.
template <class T, uint32_t BlockShift>
class BlockPool {
public:
    static constexpr uint32_t BlockSize = 1u << BlockShift;

    T& operator[](uint32_t i) { return blocks[i >> BlockShift][i & (BlockSize - 1)]; }
    const T& operator[](uint32_t i) const { return blocks[i >> BlockShift][i & (BlockSize - 1)]; }
    uint32_t Capacity() const { return static_cast<uint32_t>(blocks.size()) << BlockShift; }
    uint32_t FreeCount() const { return static_cast<uint32_t>(freeList.size()); }

    uint32_t Acquire() {
        if (freeList.empty()) Grow();
        uint32_t i = freeList.back();
        freeList.pop_back();
        return i;
    }
    void Release(uint32_t i) { freeList.push_back(i); }

private:
    void Grow() {
        uint32_t base = Capacity();
        blocks.push_back(std::make_unique<T[]>(BlockSize));
        freeList.reserve(Capacity());
        // Lowest index on top so slots are handed out in address order.
        for (uint32_t i = BlockSize; i-- > 0;) freeList.push_back(base + i);
    }

    std::vector<std::unique_ptr<T[]>> blocks;
    std::vector<uint32_t> freeList;
};

}  // namespace Engine::TweenDetail
