#pragma once
#include <optional>
#include <string>

// Clean-up of texts received from the remote services before they are parsed.
class MyAPIExtention {
public:
    // The input without carriage returns; the empty text when there is no input.
    static std::string CheckCorrect(const std::optional<std::string>& input);
};
