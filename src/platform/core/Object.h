#pragma once
// Base of every engine object, and the handles game code keeps between frames.
//
// A handle (Ref<T>) reads as empty once its target has been destroyed; the game's "or its object
// was destroyed" checks rely on that, so no raw pointer to an object is kept across frames.
// Liveness is a slot table with generations: a lookup is one compare, no reference counting.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return objectName; }
    void SetName(std::string n) { objectName = std::move(n); }
    int GetInstanceID() const { return instanceId; }
    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }

    // Whether `obj` is a live object with this slot and generation (handles use it).
    static bool IsAlive(const Object* obj, uint32_t slot, uint32_t generation);
    // Number of live objects (for tests and diagnostics).
    static size_t LiveCount();

    // Deferred destruction at the end of the frame (GameObjects destroy their whole subtree).
    static void Destroy(Object* obj);

protected:
    Object();
    explicit Object(std::string name);

private:
    std::string objectName;
    int instanceId = 0;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr(p) {
        if (p) {
            slot = static_cast<const Object*>(p)->Slot();
            generation = static_cast<const Object*>(p)->Generation();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const {
        return (ptr && Object::IsAlive(static_cast<const Object*>(ptr), slot, generation)) ? ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { ptr = nullptr; }

private:
    T* ptr = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace Engine
