#pragma once
// Encodings of the values the store has no type for: booleans as the integers 1 and 0, date-times
// as the text {"value":N}, N being the date's packed 64-bit form (DateTime::ToBinary).
#include <cstdint>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/json/JsonUtility.h"

// The saved form of a date-time: its packed 64-bit value.
struct JsonDateTime {
    int64_t value = 0;
};
AISLES_JSON_RECORD(JsonDateTime, value)

class SaveStoreExtension {
public:
    static void SetBool(std::string_view key, bool value);
    // True exactly when the stored integer (or the default, as 1 or 0) is 1. Writes nothing.
    static bool GetBool(std::string_view key, bool defaultValue);

    static void SetDateTime(std::string_view key, const Engine::DateTime& value);
    // The stored date, decoded with the device's current offset; the default when the key is
    // absent or empty, or (logged) when its text cannot be read. A record without "value" reads as
    // the packed value 0, the first instant of year 1.
    static Engine::DateTime GetDateTime(std::string_view key, const Engine::DateTime& defaultValue);
};
