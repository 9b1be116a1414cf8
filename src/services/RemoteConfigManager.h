#pragma once
// Brings the remote-configuration service up at start: dependency check, defaults (among them
// the stored ad settings under the ad manager's key), a fetch that always asks the server,
// activation, the typed values of RemoteDatas copied into text, then OnFetchComplete and
// IsFetchedDatas. The ad manager and the analytics manager hang on that moment.
#include <string>
#include <utility>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/core/Event.h"
#include "platform/json/JsonUtility.h"
#include "platform/outside/RemoteConfigService.h"

namespace API::RemoteConfig {

enum class RemoteConfigDataType : int { Bool = 0, Int = 1, Float = 2, String = 3 };

struct RemoteConfigData {
    std::string Key;
    RemoteConfigDataType DataType = RemoteConfigDataType::String;
    std::string Data;  // the default before the fetch, the fetched value as text after it
};
AISLES_JSON_RECORD(RemoteConfigData, Key, DataType, Data)

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
public:
    RemoteConfigManager() { needDontDestroy = true; }

    // Raised once, when the data is fetched (IsFetchedDatas is still false while it runs).
    Engine::Event<> OnFetchComplete;
    bool IsInitComplete = false;
    // Authored (data/settings/remote-config-manager.json).
    bool IsUseRemoteConfig = true;  // carried; nothing reads it
    std::vector<RemoteConfigData> RemoteDatas;
    // Key -> default, in order; a key given twice keeps its first value.
    std::vector<std::pair<std::string, std::string>> defaults;

    void Awake() override;

    bool IsFetchedDatas() const { return isFetchedDatas; }
    // The first RemoteDatas entry with this key, or null.
    RemoteConfigData* GetValue(const std::string& key);
    // Counts only before the defaults are handed to the service.
    void SetDefault(const std::string& key, const std::string& defaultValue);
    Engine::RemoteConfigService& Service() const { return *service; }

    // Text forms of the copied values.
    static std::string BoolText(bool value) { return value ? "True" : "False"; }
    // The 64-bit value cut to 32 bits, as an unchecked conversion does.
    static int32_t CutToInt32(int64_t value);
    // The shortest text that reads back as the same float; exponent form (1E+20, 1E-05) outside
    // 1e-4 <= |v| < 1e7.
    static std::string FloatText(float value);

private:
    void OnDependencyChecked(Engine::RemoteDependencyStatus status);
    void SetDefaults();
    void Fetch();
    void CopyData();

    Engine::RemoteConfigService* service = nullptr;
    bool isFetchedDatas = false;
    bool defaultsHanded = false;
};

}  // namespace API::RemoteConfig
