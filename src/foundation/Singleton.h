#pragma once
// Run-long managers reached as T::Ins(). The newest instance created takes the slot; nothing is
// destroyed to make room for it. Authored fields (needDontDestroy included) are set before the
// object is activated, so they are in place when the creation handler runs.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

template <typename T>
class Singleton : public Engine::Behaviour {
public:
    // The registered instance, or null when none was created (or it has been destroyed).
    static T* Ins() { return instance.Get(); }

    // Authored: keep the object across scene loads.
    bool needDontDestroy = false;

    // Subclasses that override it call this first.
    void Awake() override {
        instance = Engine::Ref<T>(static_cast<T*>(this));
        if (needDontDestroy) Engine::DontDestroyOnLoad(gameObject());
        SetUp();
    }
    void OnDestroy() override {
        if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    }

protected:
    Singleton() = default;
    virtual void SetUp() {}

private:
    static inline Engine::Ref<T> instance;
};
