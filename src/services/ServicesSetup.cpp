/*
 * Creates the three service managers and fills them from the settings files before they wake.
 * Build makes an inactive object, adds the manager, calls the LoadAuthored overload for its type
 * and then activates the object. Most authored values pass through a small record and are copied
 * only if the whole file was read; the two ad settings files go straight through AdsSettingJson.
 */
#include "services/ServicesSetup.h"

#include <fstream>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace API {
namespace {
// The path is also passed to TryFromJson as the name of the source. On false, callers must not use
// `out`.
template <typename T>
bool ReadAuthored(const std::string& relative, T& out) {
    std::string path = Engine::Paths::DataFile(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Log::Warn("Settings '{}' cannot be opened; built-in values are used", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Engine::JsonUtility::TryFromJson(text.str(), out, path);
}

template <typename T>
Engine::Ref<T> Build(const char* name) {
    // Inactive while the authored values go in, so the creation handler sees them.
    Engine::GameObject* go = Engine::GameObject::Create(name, nullptr, false);
    T* manager = go->AddComponent<T>();
    LoadAuthored(*manager);
    go->SetActive(true);
    return Engine::Ref<T>(manager);
}
}  // namespace

// The three files are independent: if ads-manager.json fails, both platform settings are still
// loaded. The results of LoadFile can be ignored because a failure leaves the setting unchanged.
void LoadAuthored(Ads::AdManager& manager) {
    AdManagerAuthored authored;
    if (ReadAuthored("settings/ads-manager.json", authored)) {
        manager.isAutoLoadFull = authored.isAutoLoadFull;
        manager.androidNimbusKey = authored.androidNimbusKey;
        manager.iosNimbusKey = authored.iosNimbusKey;
    }
    Ads::AdsSettingJson::LoadFile(Engine::Paths::DataFile("settings/ads-setting-android.json"),
                                  manager.androidSetting);
    Ads::AdsSettingJson::LoadFile(Engine::Paths::DataFile("settings/ads-setting-ios.json"),
                                  manager.iosSetting);
}

void LoadAuthored(LogEvent::LogEventManager& manager) {
    LogEventManagerAuthored authored;
    if (ReadAuthored("settings/log-event-manager.json", authored)) manager.IsUseDebug = authored.IsUseDebug;
}

// RemoteDatas has to be in place before Awake, whose callbacks turn its entries into defaults.
void LoadAuthored(RemoteConfig::RemoteConfigManager& manager) {
    RemoteConfigManagerAuthored authored;
    if (ReadAuthored("settings/remote-config-manager.json", authored)) {
        manager.IsUseRemoteConfig = authored.IsUseRemoteConfig;
        manager.RemoteDatas = std::move(authored.RemoteDatas);
    }
}

ServiceManagers CreateServiceManagers() {
    ServiceManagers m;
    // The ad manager precedes remote configuration, whose SetDefaults asks it for its key; without
    // an instance, the stored ad settings would not become a default.
    m.ads = Build<Ads::AdManager>("AdManager");
    m.logEvents = Build<LogEvent::LogEventManager>("LogEventManager");
    m.remoteConfig = Build<RemoteConfig::RemoteConfigManager>("RemoteConfigManager");
    return m;
}

}  // namespace API
