#pragma once
// The registry of map services, keyed by the full name of each service's concrete class.
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "foundation/AutoInstantiateSingletonNux.h"
#include "foundation/Service.h"
#include "foundation/TypeName.h"
#include "platform/core/Object.h"

class ServiceLocator : public NuxExtension::AutoInstantiateSingletonNux<ServiceLocator> {
public:
    // Stores the service under its concrete class name, replacing an entry of that name.
    void RegisterService(Service* service);

    // The live service of exactly class T. When there is none: with isSafe, throws
    // std::runtime_error("Not yet registered for <T> service"), which abandons the calling
    // component callback; without it, returns null.
    template <typename T>
    T* GetService(bool isSafe) {
        // Named once per class: demangling allocates, and services are looked up every frame.
        static const std::string key = NuxExtension::FullTypeName<T>();
        if (IsRegistered(key)) return dynamic_cast<T*>(services.find(key)->second.Get());
        if (isSafe) throw std::runtime_error("Not yet registered for " + key + " service");
        return nullptr;
    }

private:
    // An entry whose object was destroyed counts as unregistered.
    bool IsRegistered(const std::string& key) const;

    std::unordered_map<std::string, Engine::Ref<Service>> services;
};
