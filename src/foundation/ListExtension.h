#pragma once
// List helpers. "None" is the element type's default value (null for handles and pointers).
#include <vector>

#include "platform/core/Random.h"

namespace NuxExtension {

class ListExtension {
public:
    // An element drawn uniformly; none for an empty list.
    template <typename T>
    static T RandomElement(const std::vector<T>& list,
                           Engine::RandomGenerator& rng = Engine::Random::Generator()) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(rng.Range(0, static_cast<int>(list.size())))];
    }
    // Removes and returns the last element; none for an empty list.
    template <typename T>
    static T PopLastElement(std::vector<T>& list) {
        if (list.empty()) return T{};
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }
    template <typename T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return list;
    }
};

}  // namespace NuxExtension
