#pragma once
// Singletons that create themselves on first access, on an object of their own named
// "[Nux Extension] <class>", which survives scene loads.
#include <string>

#include "foundation/TypeName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace NuxExtension {

template <typename T>
class AutoInstantiateSingletonNux : public Engine::Behaviour {
public:
    // Never null: creates the instance when the slot is empty or its object was destroyed.
    static T* Instance() {
        if (!instance) {
            Engine::GameObject* go = Engine::GameObject::Create("[Nux Extension] " + SimpleTypeName<T>());
            instance = Engine::Ref<T>(go->AddComponent<T>());
            Engine::DontDestroyOnLoad(go);
        }
        return instance.Get();
    }

    void OnDestroy() override {
        if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    }

protected:
    AutoInstantiateSingletonNux() = default;
    // Not called by the base; subclasses that need set-up call it themselves.
    virtual void SetUp() {}

private:
    static inline Engine::Ref<T> instance;
};

}  // namespace NuxExtension
