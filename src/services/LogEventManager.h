#pragma once
// Sends the game's events to the analytics service and ad revenue to analytics and attribution.
// Nothing is sent before the remote-configuration data is fetched: events asked for earlier wait
// in order and go out, after the service's initialisation (login event included), on the first
// frame that sees the fetch done. The manager also switches the whole game's log on or off.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/core/Routine.h"
#include "platform/outside/AdNetwork.h"
#include "platform/outside/Analytics.h"

namespace API::LogEvent {

using Parameter = Engine::AnalyticsParameter;

class LogEventManager : public Singleton<LogEventManager> {
public:
    LogEventManager() { needDontDestroy = true; }

    // Authored (data/settings/log-event-manager.json): whether the log output is on.
    bool IsUseDebug = true;

    // Texts naming the mediation service to the analytics and attribution services.
    static constexpr const char* AD_PLATFORM = "AislesLocalAds";
    static constexpr const char* ATTRIBUTION_SOURCE = "aisles_local_ads";

    void Awake() override;

    void LogNimbusEvent(const std::string& eventName);
    void LogNimbusEvent(const std::string& eventName, std::vector<Parameter> parameters);
    void LogNimbusEvent(const std::string& eventName, Parameter parameter);

    // Every run of characters outside 0-9, a-z, A-Z becomes one "_", then all is lower-cased.
    static std::string NormalizeEventName(std::string_view eventName);

    void OnLevelStartLogEvent(const std::string& levelName);
    void OnLevelCompleteLogEvent(const std::string& levelName);
    void OnUseItemLog(const std::string& ItemName, const std::string& levelName);
    void OnCallShowInterstitialAds(bool HasAds, const std::string& placement);
    void OnCallShowRewardedVideoAds(bool HasAds, const std::string& placement);
    void OnMediatorAdsRevenuePaid(const Engine::AdInfo& adInfo);
    void OnInterstitialNumReach(const std::string& eventToken, int numReach);
    void OnRewardedVideoNumReach(const std::string& eventToken, int numReach);

    // Analytics initialisation; run by the manager itself once the remote data is fetched.
    void InitializeNimbus();
    bool IsNimbusInitialized() const { return nimbusInitialized; }
    size_t WaitingEventCount() const { return waiting.size(); }
    static constexpr size_t kMaxWaitingEvents = 4096;

private:
    struct WaitingEvent {
        std::string name;
        std::vector<Parameter> parameters;
    };
    static bool RemoteDataFetched();
    Engine::Routine InitializeWhenFetched();
    void Send(const std::string& name, const std::vector<Parameter>& parameters);

    std::deque<WaitingEvent> waiting;
    bool nimbusInitialized = false;
    bool warnedFull = false;
};

}  // namespace API::LogEvent
