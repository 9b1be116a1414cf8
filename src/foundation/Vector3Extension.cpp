/*
 * Draws random points in a box and reads vectors from text. Both parse calls share TryToVector3,
 * which strips one optional pair of brackets, splits at commas and passes each part to
 * ParseNumber. ToVector3 turns a failure into zero, so a caller who must tell the two apart uses
 * TryToVector3.
 */
#include "foundation/Vector3Extension.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace NuxExtension {
namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One decimal number, surrounding white space allowed; from_chars never reads a locale, so the
// separator is always the point the save writes.
std::optional<float> ParseNumber(std::string_view part) {
    while (!part.empty() && IsSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The end check rejects leftovers, as in "1.5f"; isfinite rejects "inf" and "nan", which
    // from_chars reads without error.
    if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

Engine::Vector3 Vector3Extension::GetRandomInRange(Engine::Vector3 pos, float rangeX, float rangeY,
                                                   float rangeZ, Engine::RandomGenerator& rng) {
    // Drawn x, then y, then z; another order would change the points a seeded generator gives.
    float x = rng.Range(pos.x - rangeX, pos.x + rangeX);
    float y = rng.Range(pos.y - rangeY, pos.y + rangeY);
    float z = rng.Range(pos.z - rangeZ, pos.z + rangeZ);
    return {x, y, z};
}

Engine::Vector3 Vector3Extension::ToVector3(std::string_view text) {
    return TryToVector3(text).value_or(Engine::Vector3::zero());
}

std::optional<Engine::Vector3> Vector3Extension::TryToVector3(std::string_view text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    float values[3];
    for (int i = 0; i < 3; ++i) {
        size_t comma = text.find(',');
        if (comma == std::string_view::npos && i < 2) return std::nullopt;
        // The third number ends at the text's end or at a further comma, so "1,2,3,4" gives (1, 2,
        // 3).
        auto v = ParseNumber(text.substr(0, comma));
        if (!v) return std::nullopt;
        values[i] = *v;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return Engine::Vector3{values[0], values[1], values[2]};
}

}  // namespace NuxExtension
