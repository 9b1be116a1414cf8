#pragma once
// A copyable function wrapper that keeps its callable inside itself and never touches the heap.
// Tweens are pooled and a steady stream of them must allocate nothing, so the getters, setters,
// callbacks and liveness checks they hold are stored in one of these instead of std::function.
// A callable larger than Capacity bytes is a compile error: capture a handle or a pointer to the
// state instead of the state itself.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t capacity = Capacity;

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity,
                      "callable too large for InplaceFunction: capture a pointer or handle instead");
        static_assert(alignof(D) <= alignof(void*), "callable alignment too strict for InplaceFunction");
        static_assert(std::is_copy_constructible_v<D>, "InplaceFunction needs a copyable callable");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        }
        ::new (static_cast<void*>(storage)) D(std::forward<F>(f));
        ops = &OpsFor<D>::table;
    }

    InplaceFunction(const InplaceFunction& other) {
        if (other.ops) {
            other.ops->copy(storage, other.storage);
            ops = other.ops;
        }
    }
    InplaceFunction(InplaceFunction&& other) noexcept {
        if (other.ops) {
            other.ops->move(storage, other.storage);
            ops = other.ops;
            other.ops = nullptr;
        }
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            if (other.ops) {
                other.ops->copy(storage, other.storage);
                ops = other.ops;
            }
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops) {
                other.ops->move(storage, other.storage);
                ops = other.ops;
                other.ops = nullptr;
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    void Reset() noexcept {
        if (ops) {
            const Ops* o = ops;
            ops = nullptr;
            o->destroy(storage);
        }
    }
    explicit operator bool() const noexcept { return ops != nullptr; }

    // Calling an empty function is a programming error; it returns a value-initialised R rather
    // than crashing so a missing optional callback cannot take the game down.
    R operator()(Args... args) const {
        if (!ops) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return ops->invoke(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) {
            if constexpr (std::is_void_v<R>) {
                std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
            } else {
                return std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
            }
        }
        static void Copy(void* dst, const void* src) { ::new (dst) D(*static_cast<const D*>(src)); }
        static void Move(void* dst, void* src) {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        }
        static void Destroy(void* p) noexcept { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Invoke, &Copy, &Move, &Destroy};
    };

    const Ops* ops = nullptr;
    alignas(void*) unsigned char storage[Capacity];
};

}  // namespace Engine
