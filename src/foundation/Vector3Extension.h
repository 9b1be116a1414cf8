#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace NuxExtension {

class Vector3Extension {
public:
    // x, y and z drawn independently from [pos - range, pos + range], both ends included.
    static Engine::Vector3 GetRandomInRange(Engine::Vector3 pos, float rangeX, float rangeY, float rangeZ,
                                            Engine::RandomGenerator& rng = Engine::Random::Generator());
    // Parses "(x, y, z)" or "x, y, z" with a point as decimal separator; (0, 0, 0) when the text
    // holds fewer than three numbers or a part that is not a finite number.
    static Engine::Vector3 ToVector3(std::string_view text);
    // The same parse, with nothing for text that does not hold three finite numbers.
    static std::optional<Engine::Vector3> TryToVector3(std::string_view text);
};

}  // namespace NuxExtension
