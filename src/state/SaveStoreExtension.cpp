/*
 * Converts booleans and date-times to and from the integers and texts that PlayerPrefs holds.
 */
#include "state/SaveStoreExtension.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/PlayerPrefs.h"

void SaveStoreExtension::SetBool(std::string_view key, bool value) {
    Engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

bool SaveStoreExtension::GetBool(std::string_view key, bool defaultValue) {
    // A stored 2 reads as false even when the default is true, because only 1 counts.
    return Engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SaveStoreExtension::SetDateTime(std::string_view key, const Engine::DateTime& value) {
    Engine::PlayerPrefs::SetString(key, Engine::JsonUtility::ToJson(JsonDateTime{value.ToBinary()}));
}

Engine::DateTime SaveStoreExtension::GetDateTime(std::string_view key, const Engine::DateTime& defaultValue) {
    std::string text = Engine::PlayerPrefs::GetString(key, "");
    // A key never written is an ordinary case, so it returns here without reaching the parser.
    if (text.empty()) return defaultValue;
    JsonDateTime saved;
    if (!Engine::JsonUtility::TryFromJson(text, saved, key)) return defaultValue;
    return Engine::DateTime::FromBinary(saved.value);
}
