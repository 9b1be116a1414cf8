#pragma once
// The static store the game code calls, over the store the app opened. With no store set it uses an
// empty in-memory store of its own, so tests of game code need no file.
#include <string>
#include <string_view>

#include "platform/store/PrefsStore.h"

namespace Engine {

class PlayerPrefs {
public:
    // The app sets the store it opened (and clears it, with nullptr, before destroying that store).
    static void SetStore(PrefsStore* store);
    // The store the calls below go to.
    static PrefsStore& Store();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    // Commits now and waits until the file holds it.
    static bool Save() { return Store().Flush(); }
};

}  // namespace Engine
