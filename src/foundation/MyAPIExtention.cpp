/*
 * Copies the input and drops its carriage returns in one pass; line feeds stay.
 */
#include "foundation/MyAPIExtention.h"

#include <algorithm>

std::string MyAPIExtention::CheckCorrect(const std::optional<std::string>& input) {
    if (!input) return {};
    std::string out = *input;
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    return out;
}
