#pragma once
// Encodings of the values the store has no type for: booleans as the integers 1 and 0, date-times
// as the text {"value":N}, N being the date's packed 64-bit form (DateTime::ToBinary).
#include <string_view>

#include "platform/core/DateTime.h"

class SaveStoreExtension {
public:
    static void SetBool(std::string_view key, bool value);
    // True exactly when the stored integer (or the default, as 1 or 0) is 1. Writes nothing.
    static bool GetBool(std::string_view key, bool defaultValue);

    static void SetDateTime(std::string_view key, const Engine::DateTime& value);
    // The stored date, decoded with the device's current offset; the default when the key is
    // absent or empty, or (logged) when its text cannot be read.
    static Engine::DateTime GetDateTime(std::string_view key, const Engine::DateTime& defaultValue);
};
