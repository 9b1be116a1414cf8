#include "state/SaveStoreExtension.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

void SaveStoreExtension::SetBool(std::string_view key, bool value) {
    Engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

bool SaveStoreExtension::GetBool(std::string_view key, bool defaultValue) {
    return Engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SaveStoreExtension::SetDateTime(std::string_view key, const Engine::DateTime& value) {
    Engine::PlayerPrefs::SetString(key, "{\"value\":" + std::to_string(value.ToBinary()) + "}");
}

Engine::DateTime SaveStoreExtension::GetDateTime(std::string_view key, const Engine::DateTime& defaultValue) {
    std::string text = Engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) return defaultValue;
    try {
        auto json = nlohmann::json::parse(text);
        const auto& value = json.at("value");
        if (!value.is_number_integer()) throw std::runtime_error("\"value\" is not a whole number");
        return Engine::DateTime::FromBinary(value.get<int64_t>());
    } catch (const std::exception& e) {
        Engine::Log::Warn("Stored date under '{}' cannot be read ({}): {}; using the default", key, text,
                          e.what());
        return defaultValue;
    }
}
