#pragma once
// The remote-configuration service as the game calls it: a dependency check, defaults, a fetch
// with a cache expiry, activation, and typed reads of a key. Every asynchronous step answers on
// the game's thread, on a later frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class RemoteDependencyStatus : uint8_t { Available, UnavailableMissing, UnavailableOther };
enum class RemoteFetchStatus : uint8_t { Success, Failure, Pending };

// One key's value as text, with the typed readings the service offers.
struct RemoteConfigValue {
    std::optional<std::string> text;  // none: neither fetched nor a default

    // "true", "1", "yes", "on", "t", "y" (any case) read as true; anything else as false.
    bool BooleanValue() const;
    // The text as a 64-bit integer (a number with a fraction is cut towards zero); 0 when it is
    // not a number, which is logged.
    int64_t LongValue() const;
    // The text as a number; 0 when it is not one (logged).
    double DoubleValue() const;
    // The text; none when the key has no value at all.
    std::optional<std::string> StringValue() const { return text; }

    std::string key;  // for the log lines of unreadable values
};

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(RemoteDependencyStatus)> done) = 0;
    // Defaults in order; a key given twice keeps its first value.
    virtual void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults,
                                  std::function<void()> done) = 0;
    // Asks the server unless the last fetch is younger than `cacheExpirationSeconds`; `done` runs
    // when the fetch has ended, whatever its outcome (see LastFetchStatus).
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) = 0;
    virtual RemoteFetchStatus LastFetchStatus() const = 0;
    // Makes the fetched values the ones read; `done(changed)`.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    // The activated value, else the default, else none.
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace Engine
