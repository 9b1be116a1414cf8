#pragma once
// Forms a qualified key: the constant directly followed by the qualifier.
#include <string>
#include <string_view>

namespace SaveKey {

inline std::string Of(std::string_view constant, std::string_view qualifier) {
    std::string key;
    key.reserve(constant.size() + qualifier.size());
    key.append(constant).append(qualifier);
    return key;
}
// A map index or a product kind, in plain decimal digits.
inline std::string Of(std::string_view constant, int index) {
    return Of(constant, std::to_string(index));
}

}  // namespace SaveKey
