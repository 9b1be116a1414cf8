/*
 * Turns ad settings text into an AdsSetting record and prepares such text for the log. LoadFile
 * hands a file's whole content to TryParse, and both leave the caller's record alone unless
 * parsing and reading succeed. ForLog works on the JSON itself and never builds a record, so it
 * can also describe text that TryParse would refuse.
 */
#include "services/AdsSetting.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace API::Ads {

using Engine::Json;

bool AdsSettingJson::TryParse(std::string_view text, AdsSetting& out, std::string_view source) {
    // Only the place of a problem is logged: a parse error's message quotes the text around it.
    Json json;
    std::string error;
    if (!Engine::ParseBounded(text, json, error)) {
        Engine::Log::Warn(
            "Ads settings from {} are not JSON ({} characters, at {}); the settings in force are kept",
            source, text.size(), error.substr(0, error.find(": ")));
        return false;
    }
    try {
        // Read can throw partway through, so it fills a local record; `out` is replaced only once
        // every member has been read.
        AdsSetting parsed{};
        Engine::JsonDetail::Read(json, parsed);
        out = std::move(parsed);
        return true;
    } catch (const Engine::JsonReadError& e) {
        // Paths and kinds only: string values are never part of these messages.
        Engine::Log::Warn("Ads settings from {} cannot be used ({}); the settings in force are kept", source,
                          e.what());
    } catch (const std::exception&) {
        Engine::Log::Warn("Ads settings from {} cannot be used; the settings in force are kept", source);
    }
    return false;
}

std::string AdsSettingJson::ForLog(std::string_view text) {
    if (text == "O") return "O";
    Json json;
    std::string error;
    if (!Engine::ParseBounded(text, json, error))
        return "(" + std::to_string(text.size()) + " characters that are not JSON)";
    if (!json.is_object()) return "(JSON " + std::string(json.type_name()) + ", not a settings object)";
    auto key = json.find("SDK_KEY_MEDIATOR");
    // An empty key stays empty, so the log still shows whether one was set. A key that is not a
    // string, such as a number, is hidden too; is_string() is tested first so that get is asked
    // only of a string.
    if (key != json.end()) *key = key->is_string() && key->get<std::string>().empty() ? "" : "(hidden)";
    return Engine::JsonUtility::Dump(json);
}

bool AdsSettingJson::LoadFile(const std::string& path, AdsSetting& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Log::Error("Built-in ads settings '{}' cannot be opened", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return TryParse(text.str(), out, "'" + path + "'");
}

}  // namespace API::Ads
