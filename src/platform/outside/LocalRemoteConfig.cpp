/*
 * Serves configuration values from a local JSON file in the steps of a remote config client.
 * FetchAsync reads the file into the fetched set, ActivateAsync copies that into the active set,
 * and GetValue looks in the active set and then in the defaults, so fetched values stay unseen
 * until they are activated. Callbacks go through the OutsideDispatcher. Values are kept as text
 * and turned into a boolean, whole number or real number when read.
 */
#include "platform/outside/LocalRemoteConfig.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/json/JsonUtility.h"
#include "platform/outside/OutsideDispatcher.h"

namespace Engine {
namespace {
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Parses without throwing, so the file's text never reaches the log through an error message.
// Bounded: a server has a few dozen keys, and the reader's work must not grow with a file made
// large (an object of 100,000 keys once stalled start-up for 16 s).
using FileJson = Json;
constexpr size_t kMaxFileBytes = 1 << 20;
bool ReadJsonFile(const std::string& path, FileJson& out, bool quietIfMissing) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (!quietIfMissing) Log::Warn("Remote config file '{}' cannot be opened", path);
        return false;
    }
    // One byte more than the limit is asked for, so a file of 1,048,576 bytes passes and one of
    // 1,048,577 is refused without reading further. A short read is normal; gcount gives the true
    // length.
    std::string body(kMaxFileBytes + 1, '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    body.resize(static_cast<size_t>(in.gcount()));
    if (body.size() > kMaxFileBytes) {
        Log::Warn("Remote config file '{}' is larger than {} bytes; not read", path, kMaxFileBytes);
        return false;
    }
    std::string error;
    if (!ParseBounded(body, out, error, LocalRemoteConfig::kMaxKeys)) {
        // Only the place (or the key where too many began): the parser's message quotes the text
        // it read, and no value of this file goes to the log.
        const bool tooMany = error.rfind("after key", 0) == 0;
        Log::Warn("Remote config file '{}' is not valid JSON ({} bytes): {}", path, body.size(),
                  tooMany ? error : error.substr(0, error.find(": ")));
        return false;
    }
    if (!out.is_object()) {
        Log::Warn("Remote config file '{}' must hold a JSON object", path);
        return false;
    }
    return true;
}
}  // namespace

// Any other text is false without a warning, and so is a value that was not found.
bool RemoteConfigValue::BooleanValue() const {
    if (!text) return false;
    std::string t = Lower(Trim(*text));
    return t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y";
}

int64_t RemoteConfigValue::LongValue() const {
    if (!text) return 0;
    std::string t = Trim(*text);
    int64_t v = 0;
    // Tried first because it is exact: a double would round some whole numbers above 2^53. The
    // whole text must be used up, so 12abc is not read as 12.
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && ptr == t.data() + t.size()) return v;
    // A number in another form (a fraction, an exponent) is cut towards zero.
    char* end = nullptr;
    double d = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // Here 3.9 gives 3, -2.5 gives -2 and 1e3 gives 1000. The bound lies just under 2^63 (about
    // 9.223e18), since converting a double outside the int64_t range is undefined.
    if (!t.empty() && end == t.c_str() + t.size() && std::isfinite(d) && std::fabs(d) < 9.2e18)
        return static_cast<int64_t>(d);
    Log::Warn("Remote config value of '{}' is not a whole number; read as 0", key);
    return 0;
}

double RemoteConfigValue::DoubleValue() const {
    if (!text) return 0;
    std::string t = Trim(*text);
    char* end = nullptr;
    double d = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // strtod accepts inf and nan and turns 1e999 into infinity, hence the isfinite test.
    if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(d)) {
        Log::Warn("Remote config value of '{}' is not a number; read as 0", key);
        return 0;
    }
    return d;
}

// When the result is false, out is left as it was: it is cleared after the checks.
bool LocalRemoteConfig::ReadServerFile(const std::string& path, std::map<std::string, std::string>& out) {
    FileJson root;
    if (!ReadJsonFile(path, root, false)) return false;
    auto values = root.find("values");
    if (values == root.end()) {
        out.clear();
        return true;  // a server with no keys set
    }
    if (!values->is_object()) {
        Log::Warn("Remote config file '{}': \"values\" must be an object", path);
        return false;
    }
    out.clear();
    for (auto it = values->begin(); it != values->end(); ++it) {
        const FileJson& v = it.value();
        if (v.is_null()) continue;  // a key without a value on the server
        // A string is stored without its quotes and other values as JSON text, so 5 and "5" both
        // give the text 5.
        out[it.key()] = v.is_string() ? v.get<std::string>() : JsonUtility::Dump(v);
    }
    return true;
}

// A missing file is normal here and leaves the settings as given.
void LocalRemoteConfig::ReadSimulation(const std::string& path, LocalRemoteConfigSettings& settings) {
    FileJson root;
    if (path.empty() || !ReadJsonFile(path, root, true)) return;
    auto delay = root.find("fetchDelay");
    if (delay != root.end()) {
        if (delay->is_number() && std::isfinite(delay->get<double>()) && delay->get<double>() >= 0)
            settings.fetchDelay = delay->get<double>();
        else
            Log::Warn("Remote config file '{}': \"fetchDelay\" must be a time of zero or more; ignored",
                      path);
    }
    // The file can turn these on but not off: a flag already true in the settings stays true when
    // the file says false.
    for (auto [name, flag] : {std::pair{"failFetch", &settings.failFetch},
                              std::pair{"failDependencies", &settings.failDependencies}}) {
        auto it = root.find(name);
        if (it == root.end()) continue;
        if (it->is_boolean())
            *flag = *flag || it->get<bool>();
        else
            Log::Warn("Remote config file '{}': \"{}\" must be true or false; ignored", path, name);
    }
}

LocalRemoteConfig::LocalRemoteConfig(LocalRemoteConfigSettings s) : settings(std::move(s)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    OutsideDispatcher::Cancel(this);
}

void LocalRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(RemoteDependencyStatus)> done) {
    RemoteDependencyStatus status = settings.failDependencies ? RemoteDependencyStatus::UnavailableOther
                                                              : RemoteDependencyStatus::Available;
    OutsideDispatcher::Post(this, settings.stepDelay, [done = std::move(done), status] { done(status); });
}

void LocalRemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> given,
                                         std::function<void()> done) {
    // The defaults are replaced at once, ahead of the callback. Of two equal keys emplace keeps
    // the first: a=1 then a=2 leaves 1.
    defaults.clear();
    for (auto& [key, value] : given) defaults.emplace(std::move(key), std::move(value));
    OutsideDispatcher::Post(this, settings.stepDelay, std::move(done));
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void()> done) {
    double now = Time::realtimeSinceStartupAsDouble();
    // A fetch made at 100 s with an expiration of 3600 still serves at 200 s, as 100 < 3600; an
    // expiration of 0 forces a new read. After a failure the status test does so too.
    if (hasFetched && lastStatus == RemoteFetchStatus::Success &&
        now - lastFetchRealTime < cacheExpirationSeconds) {
        OutsideDispatcher::Post(this, 0, std::move(done));
        return;
    }
    lastStatus = RemoteFetchStatus::Pending;
    ++fetchCount;
    OutsideDispatcher::Post(this, settings.fetchDelay, [this, done = std::move(done)] {
        // Read into a map of its own, so a failed read keeps the values fetched before. The
        // callback runs on failure as well; lastStatus tells the two apart.
        std::map<std::string, std::string> values;
        if (settings.failFetch) {
            Log::Warn("Remote config fetch failed (the fetch is set to fail)");
            lastStatus = RemoteFetchStatus::Failure;
        } else if (!ReadServerFile(settings.file, values)) {
            lastStatus = RemoteFetchStatus::Failure;
        } else {
            fetched = std::move(values);
            hasFetched = true;
            lastFetchRealTime = Time::realtimeSinceStartupAsDouble();
            lastStatus = RemoteFetchStatus::Success;
        }
        done();
    });
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    // Compared before the copy, which makes the two equal. The values take effect at once and the
    // callback follows later.
    bool changed = active != fetched;
    active = fetched;
    OutsideDispatcher::Post(this, settings.stepDelay, [done = std::move(done), changed] { done(changed); });
}

// An active value wins over a default even when its text is empty. With neither, text stays unset
// and the conversions give false or 0 without a warning.
RemoteConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    RemoteConfigValue v;
    v.key = key;
    if (auto it = active.find(key); it != active.end())
        v.text = it->second;
    else if (auto d = defaults.find(key); d != defaults.end())
        v.text = d->second;
    return v;
}

}  // namespace Engine
