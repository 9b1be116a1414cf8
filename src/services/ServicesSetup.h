#pragma once
// Builds the run-long service managers of the first scene with their authored values, read from
// data/settings: ads-manager.json, ads-setting-android.json, ads-setting-ios.json,
// log-event-manager.json and remote-config-manager.json. A file that is missing or unusable is
// logged and its manager keeps its built-in values.
#include "platform/core/Object.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

namespace API {

// The authored part of each manager, as the settings files hold it.
struct AdManagerAuthored {
    bool isAutoLoadFull = true;
    std::string androidNimbusKey = "test_android";
    std::string iosNimbusKey = "test_ios";
};
AISLES_JSON_RECORD(AdManagerAuthored, isAutoLoadFull, androidNimbusKey, iosNimbusKey)

struct LogEventManagerAuthored {
    bool IsUseDebug = true;
};
AISLES_JSON_RECORD(LogEventManagerAuthored, IsUseDebug)

struct RemoteConfigManagerAuthored {
    bool IsUseRemoteConfig = true;
    std::vector<RemoteConfig::RemoteConfigData> RemoteDatas;
};
AISLES_JSON_RECORD(RemoteConfigManagerAuthored, IsUseRemoteConfig, RemoteDatas)

// Sets a manager's authored fields from the data folder (before its object is activated).
void LoadAuthored(Ads::AdManager& manager);
void LoadAuthored(LogEvent::LogEventManager& manager);
void LoadAuthored(RemoteConfig::RemoteConfigManager& manager);

struct ServiceManagers {
    Engine::Ref<Ads::AdManager> ads;
    Engine::Ref<LogEvent::LogEventManager> logEvents;
    Engine::Ref<RemoteConfig::RemoteConfigManager> remoteConfig;
};

// Creates the ad manager, the analytics manager and the remote-configuration manager, in that
// order, each on a root object of its own that survives scene loads. The ad manager starts its
// services at once; the other two follow the remote fetch.
ServiceManagers CreateServiceManagers();

}  // namespace API
