#pragma once
// The remote-configuration stand-in. The "server" is a JSON file read at each fetch:
//
//   { "fetchDelay": 1.0, "failFetch": false, "failDependencies": false,
//     "values": { "test_android": { ...settings... }, "coins_bonus": 3, "welcome": "hi" } }
//
// The three switches are optional; ReadSimulation applies them to the stand-in's settings before
// it is made (a failure set by the file or by the run counts).
// A string value is taken as it stands; numbers and booleans as their JSON text; objects and
// arrays as their compact JSON text. The answers take the configured delay; the failure
// switches make the dependency check or the fetch fail, as a device without the service or
// without network would.
#include <map>
#include <string>
#include <vector>

#include "platform/outside/RemoteConfigService.h"

namespace Engine {

struct LocalRemoteConfigSettings {
    std::string file;         // the server's values; a missing or broken file fails the fetch
    double fetchDelay = 1.0;  // seconds a fetch takes
    double stepDelay = 0.05;  // seconds every other step takes
    bool failDependencies = false;
    bool failFetch = false;
};

class LocalRemoteConfig : public RemoteConfigService {
public:
    explicit LocalRemoteConfig(LocalRemoteConfigSettings settings);
    ~LocalRemoteConfig() override;

    void CheckAndFixDependenciesAsync(std::function<void(RemoteDependencyStatus)> done) override;
    void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults,
                          std::function<void()> done) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) override;
    RemoteFetchStatus LastFetchStatus() const override { return lastStatus; }
    void ActivateAsync(std::function<void(bool)> done) override;
    RemoteConfigValue GetValue(const std::string& key) const override;

    const LocalRemoteConfigSettings& Settings() const { return settings; }
    int FetchCount() const { return fetchCount; }

    // Reads a server file's values into key/text pairs; false (logged, without the values) when
    // the file is missing or not of the form above.
    static bool ReadServerFile(const std::string& path, std::map<std::string, std::string>& out);
    // The most members any object of the file may have (and so the most keys a server sets).
    static constexpr size_t kMaxKeys = 1000;
    // Applies the file's optional switches to `settings` (a missing file changes nothing).
    static void ReadSimulation(const std::string& path, LocalRemoteConfigSettings& settings);

private:
    LocalRemoteConfigSettings settings;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool hasFetched = false;
    double lastFetchRealTime = 0;
    RemoteFetchStatus lastStatus = RemoteFetchStatus::Pending;
    int fetchCount = 0;
};

}  // namespace Engine
