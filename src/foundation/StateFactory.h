#pragma once
// Makes each state class at most once per machine, keyed by the class's full name, and binds it
// to the owner. States live as long as the factory, so their fields keep their values between
// visits.
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "foundation/BaseState.h"
#include "foundation/TypeName.h"

template <typename T>
class StateFactory {
public:
    explicit StateFactory(T* target) : owner(target) {}

    template <typename S>
    S* GetState() {
        static_assert(std::is_base_of_v<BaseState<T>, S>, "a state of this owner type");
        const std::string& key = KeyOf<S>();
        auto it = states.find(key);
        if (it == states.end()) {
            it = states.emplace(key, std::make_unique<S>()).first;
            it->second->SetOwner(owner);
        }
        return static_cast<S*>(it->second.get());
    }

    // How many state classes were made so far.
    int Count() const { return static_cast<int>(states.size()); }

    template <typename S>
    static const std::string& KeyOf() {
        static const std::string key = NuxExtension::FullTypeName<S>();
        return key;
    }

private:
    T* owner;
    std::map<std::string, std::unique_ptr<BaseState<T>>> states;
};
