#pragma once
// Callback lists with delegate semantics: add, remove by identity (object + member function),
// invoke in order of addition. Safe when a listener removes itself or another during the call
// (a removed listener is not called again, even later in the same call), and listeners added
// during a call first hear the next one. Listeners that are engine objects are skipped once
// destroyed, so a list never calls into a dead object.
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace Engine {

template <typename... Args>
class Event {
public:
    using Token = uint64_t;

    // Member listener; its identity is (object, member), so the same pair can be removed later.
    template <typename C, typename M>
    Token Add(C* object, M member) {
        Entry e;
        e.token = nextToken++;
        e.object = object;
        static_assert(sizeof(M) <= sizeof(e.member), "member pointer too large");
        std::memcpy(e.member, &member, sizeof(M));
        e.memberSize = sizeof(M);
        if constexpr (std::is_base_of_v<Object, C>) {
            e.owner = Ref<Object>(static_cast<Object*>(object));
            e.hasOwner = true;
        }
        e.fn = [object, member](Args... args) { (object->*member)(args...); };
        entries.push_back(std::move(e));
        return entries.back().token;
    }
    template <typename C, typename M>
    void Remove(C* object, M member) {
        // Like delegate removal: the last matching listener goes.
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& e = entries[i];
            if (e.removed || e.object != object || e.memberSize != sizeof(M)) continue;
            if (std::memcmp(e.member, &member, sizeof(M)) != 0) continue;
            Erase(i);
            return;
        }
    }
    // Free-function or lambda listener, optionally tied to an object's life.
    Token Add(std::function<void(Args...)> fn, Object* lifetimeOwner = nullptr) {
        Entry e;
        e.token = nextToken++;
        e.fn = std::move(fn);
        if (lifetimeOwner) {
            e.owner = Ref<Object>(lifetimeOwner);
            e.hasOwner = true;
        }
        entries.push_back(std::move(e));
        return entries.back().token;
    }
    void Remove(Token token) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].removed && entries[i].token == token) {
                Erase(i);
                return;
            }
    }

    void Invoke(Args... args) {
        ++depth;
        size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].removed) continue;
            if (entries[i].hasOwner && !entries[i].owner) continue;
            // A deque keeps this entry in place while the call adds listeners.
            entries[i].fn(args...);
        }
        if (--depth == 0 && needsCompact) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries)
            if (!e.removed && (!e.hasOwner || e.owner)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        if (depth > 0) {
            for (auto& e : entries) e.removed = true;
            needsCompact = true;
        } else {
            entries.clear();
        }
    }

private:
    struct Entry {
        Token token = 0;
        const void* object = nullptr;
        alignas(8) unsigned char member[16] = {};
        size_t memberSize = 0;
        Ref<Object> owner;
        bool hasOwner = false;
        bool removed = false;
        std::function<void(Args...)> fn;
    };
    void Erase(size_t i) {
        if (depth > 0) {
            entries[i].removed = true;
            needsCompact = true;
        } else {
            entries.erase(entries.begin() + static_cast<long>(i));
        }
    }
    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return e.removed; });
        needsCompact = false;
    }

    std::deque<Entry> entries;
    Token nextToken = 1;
    int depth = 0;
    bool needsCompact = false;
};

}  // namespace Engine
