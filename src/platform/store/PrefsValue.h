#pragma once
// The values the persistent store holds: 32-bit ints, floats and texts by text key.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// The variant index is the kind: 0 int, 1 float, 2 string.
using PrefsValue = std::variant<int32_t, float, std::string>;

enum class PrefsKind : uint8_t { Int = 0, Float = 1, String = 2 };

inline PrefsKind KindOf(const PrefsValue& value) {
    return static_cast<PrefsKind>(value.index());
}

// The text stored in the file's `kind` column.
inline std::string_view KindName(PrefsKind kind) {
    switch (kind) {
        case PrefsKind::Int:
            return "int";
        case PrefsKind::Float:
            return "float";
        case PrefsKind::String:
            return "string";
    }
    return "int";
}

// One stored key and its value, as Snapshot() reports them.
struct PrefsEntry {
    std::string key;
    PrefsValue value;
    bool operator==(const PrefsEntry&) const = default;
};

}  // namespace Engine
