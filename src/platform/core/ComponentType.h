#pragma once
// Typed component lookups without a dynamic_cast per component. Every class that is attached or
// looked up gets a small integer id; whether an attached class is a T is worked out once per
// (class, T) pair with dynamic_cast and then read from a table, so GetComponent<T>, the scene
// scans and the runtime's own Behaviour checks cost an indexed load per component.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;

namespace ComponentTypes {

enum class Relation : uint8_t { Unknown, No, Yes };

namespace detail {
// Row per class id; row[target id] says whether that class is a target. Constant-initialised, so
// ids handed out during static initialisation are safe.
inline std::vector<std::vector<Relation>> table;
}  // namespace detail

// A new id; ids start at 1 (0 is "not known": a component not attached by AddComponent).
inline int NewId() {
    if (detail::table.empty()) detail::table.emplace_back();
    detail::table.emplace_back();
    return static_cast<int>(detail::table.size()) - 1;
}

template <typename T>
int Id() {
    static const int id = NewId();
    return id;
}

inline Relation& Of(int exact, int target) {
    std::vector<Relation>& row = detail::table[static_cast<size_t>(exact)];
    if (static_cast<size_t>(target) >= row.size())
        row.resize(static_cast<size_t>(target) + 16, Relation::Unknown);
    return row[static_cast<size_t>(target)];
}

}  // namespace ComponentTypes

// `c` as a T (a class or an interface), or null; the typed lookups all go through this.
template <typename T, typename C>
T* As(C* c) {
    using Plain = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Plain, Component>) {
        return c;
    } else {
        const int exact = c->ClassId();
        if (exact == 0) return dynamic_cast<T*>(c);
        ComponentTypes::Relation& known = ComponentTypes::Of(exact, ComponentTypes::Id<Plain>());
        if (known == ComponentTypes::Relation::Unknown)
            known = dynamic_cast<T*>(c) ? ComponentTypes::Relation::Yes : ComponentTypes::Relation::No;
        if (known == ComponentTypes::Relation::No) return nullptr;
        // A class below Component converts without a walk of the hierarchy; interfaces beside it
        // need the cross-cast, done only once the answer is known to be yes.
        if constexpr (requires(C * p) { static_cast<T*>(p); })
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}

}  // namespace Engine
