/*
 * Normalises event names and passes events to the analytics service, holding them in a queue until
 * that service is initialised. Awake starts a coroutine that polls the remote-configuration
 * manager, then initialises analytics and empties the queue. The On... methods build names and
 * parameters and go through LogNimbusEvent, which decides between sending and queueing. Calls to
 * the attribution service bypass the queue and go out at once.
 */
#include "services/LogEventManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/outside/OutsideServices.h"
#include "services/RemoteConfigManager.h"

namespace API::LogEvent {

void LogEventManager::Awake() {
    // A second manager removes its whole root object and returns before it can register, change
    // the log switch or start another coroutine.
    if (LogEventManager* existing = Ins(); existing && existing != this) {
        Engine::Object::Destroy(transform()->root()->gameObject());
        return;
    }
    Singleton<LogEventManager>::Awake();
    Engine::Log::SetEnabled(IsUseDebug);
    StartCoroutine(InitializeWhenFetched());
}

// False also while no remote-configuration manager exists, which is normal at first:
// CreateServiceManagers builds this manager before that one.
bool LogEventManager::RemoteDataFetched() {
    auto* remote = RemoteConfig::RemoteConfigManager::Ins();
    return remote && remote->IsFetchedDatas();
}

// The flag awaited here is set after a failed fetch as well, since CopyData runs either way. If
// the dependency check fails it is never set, and the events stay queued.
Engine::Routine LogEventManager::InitializeWhenFetched() {
    co_await Engine::WaitUntil{[] { return RemoteDataFetched(); }};
    InitializeNimbus();
    // What was asked for while waiting goes out now, in the order it was asked.
    while (!waiting.empty()) {
        // The entry leaves the queue before it is sent, so the loop holds no reference into
        // `waiting` if Send leads to another logged event. Such an event joins the back while
        // others still wait.
        WaitingEvent e = std::move(waiting.front());
        waiting.pop_front();
        Send(e.name, e.parameters);
    }
}

// Safe to call twice: the flag lets the setup and the login event through once. Collection is
// enabled before the login event is logged.
void LogEventManager::InitializeNimbus() {
    if (nimbusInitialized) return;
    nimbusInitialized = true;
    Engine::AnalyticsService& analytics = Engine::OutsideServices::Analytics();
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty(Engine::AnalyticsService::UserPropertySignUpMethod, "Google");
    analytics.SetSessionTimeoutDuration(30 * 60);
    analytics.LogEvent(Engine::AnalyticsService::EventLogin);
}

// The underscore is not a kept character, so it merges with its neighbours: "Level_ 1--A" becomes
// "level_1_a". A run at either end still leaves one "_", and an empty name stays empty. Each byte
// of a non-ASCII character falls outside the ranges, so such a character counts as part of a run.
std::string LogEventManager::NormalizeEventName(std::string_view eventName) {
    std::string out;
    out.reserve(eventName.size());
    bool inRun = false;
    for (char c : eventName) {
        bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (keep) {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            inRun = false;
        } else if (!inRun) {
            out += '_';
            inRun = true;
        }
    }
    return out;
}

// Expects a name that is already normalised; queued entries were normalised when they were logged.
void LogEventManager::Send(const std::string& name, const std::vector<Parameter>& parameters) {
    Engine::OutsideServices::Analytics().LogEvent(name, parameters);
}

void LogEventManager::LogNimbusEvent(const std::string& eventName, std::vector<Parameter> parameters) {
    std::string name = NormalizeEventName(eventName);
    // Being initialised is not enough: while older events still wait, a new one must queue behind
    // them or it would overtake them.
    if (nimbusInitialized && waiting.empty()) {
        Send(name, parameters);
        return;
    }
    // Without a fetch nothing is ever sent; keep the newest events rather than grow without end.
    if (waiting.size() >= kMaxWaitingEvents) {
        // The warning appears once per manager, though each further event drops another. One entry
        // leaves and one enters, so the queue stays at 4096.
        if (!warnedFull)
            Engine::Log::Warn("Analytics: {} events wait for the remote data; dropping the oldest",
                              waiting.size());
        warnedFull = true;
        waiting.pop_front();
    }
    waiting.push_back({std::move(name), std::move(parameters)});
}

void LogEventManager::LogNimbusEvent(const std::string& eventName) {
    LogNimbusEvent(eventName, std::vector<Parameter>{});
}

// The parameter is pushed by move, because a braced list would copy it.
void LogEventManager::LogNimbusEvent(const std::string& eventName, Parameter parameter) {
    std::vector<Parameter> list;
    list.push_back(std::move(parameter));
    LogNimbusEvent(eventName, std::move(list));
}

void LogEventManager::OnLevelStartLogEvent(const std::string& levelName) {
    LogNimbusEvent("level_" + levelName + "_start");
}

void LogEventManager::OnLevelCompleteLogEvent(const std::string& levelName) {
    LogNimbusEvent("level_" + levelName + "_complete");
}

// Item "Hammer" in level "3" gives "use_hammer_level_3" after normalising.
void LogEventManager::OnUseItemLog(const std::string& ItemName, const std::string& levelName) {
    LogNimbusEvent("use_" + ItemName + "_level_" + levelName);
}

// Only event names are normalised; the placement and the "True"/"False" text go out as written
// here.
void LogEventManager::OnCallShowInterstitialAds(bool HasAds, const std::string& placement) {
    LogNimbusEvent("show_interstitial_ads",
                   {Parameter("has_ads", HasAds ? "True" : "False"), Parameter("placement", placement)});
}

void LogEventManager::OnCallShowRewardedVideoAds(bool HasAds, const std::string& placement) {
    LogNimbusEvent("show_rewarded_ads",
                   {Parameter("has_ads", HasAds ? "True" : "False"), Parameter("placement", placement)});
}

// Reports one paid impression twice: to analytics, where it may wait in the queue, and to
// attribution at once. The country is read now, so a queued event keeps the country known when the
// ad paid.
void LogEventManager::OnMediatorAdsRevenuePaid(const Engine::AdInfo& adInfo) {
    std::string country = Engine::OutsideServices::Ads().SdkConfiguration().countryCode;
    LogNimbusEvent("ad_impression",
                   {Parameter("ad_platform", AD_PLATFORM), Parameter("ad_source", adInfo.networkName),
                    Parameter("ad_unit_name", adInfo.adUnitIdentifier), Parameter("currency", "USD"),
                    Parameter("value", adInfo.revenue), Parameter("placement", adInfo.placement),
                    Parameter("country_code", country), Parameter("ad_format", adInfo.adFormat)});
    Engine::AdRevenueRecord record;
    record.source = ATTRIBUTION_SOURCE;
    record.revenue = adInfo.revenue;
    record.currency = "USD";
    record.network = adInfo.networkName;
    record.adUnit = adInfo.adUnitIdentifier;
    record.placement = adInfo.placement;
    Engine::OutsideServices::Attribution().TrackAdRevenue(record);
}

// The event token serves attribution only; analytics uses the fixed name. A count of 5 goes to
// analytics as a 64-bit integer and to attribution as the text "5".
void LogEventManager::OnInterstitialNumReach(const std::string& eventToken, int numReach) {
    LogNimbusEvent("impdau_inter_passed", Parameter("ImpdauPassed", static_cast<int64_t>(numReach)));
    Engine::OutsideServices::Attribution().TrackEvent(eventToken,
                                                      {{"ImpdauPassed", std::to_string(numReach)}});
}

void LogEventManager::OnRewardedVideoNumReach(const std::string& eventToken, int numReach) {
    LogNimbusEvent("impdau_reward_passed", Parameter("ImpdauPassed", static_cast<int64_t>(numReach)));
    Engine::OutsideServices::Attribution().TrackEvent(eventToken,
                                                      {{"ImpdauPassed", std::to_string(numReach)}});
}

}  // namespace API::LogEvent
