#pragma once
// Where game code finds the outside services: the ad network, the advert overlay, analytics,
// attribution, remote configuration and links. Each has a local stand-in, made on first use from
// the run's OutsideSettings; a front end or a test can put its own in place.
#include <optional>
#include <string>

#include "platform/outside/AdNetwork.h"
#include "platform/outside/AdNetworkSettings.h"
#include "platform/outside/AdOverlay.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Links.h"
#include "platform/outside/RemoteConfigService.h"

namespace Engine {

class LocalAdNetwork;
class JsonlAnalytics;
class LocalRemoteConfig;

// What the app fills from its command line before the first scene is built.
struct OutsideSettings {
    // Ad network behaviour file; empty: $AISLES_ADS_NETWORK, else data/settings/ads-network.json.
    std::string adsNetworkFile;
    // Replaces the file's values altogether (tests, tools).
    std::optional<AdNetworkSettings> adsNetwork;
    // Every advert load and show fails.
    bool adsFailEverything = false;
    // The remote-configuration "server"; empty: data/settings/remote-config.json (--remote-config).
    std::string remoteConfigFile;
    std::optional<double> remoteFetchDelay;
    bool remoteFailFetch = false;
    bool remoteFailDependencies = false;
    // Analytics lines; empty: <save-dir>/analytics.jsonl (in memory only without a save folder).
    std::string analyticsFile;
    // Headless: adverts close themselves and links are logged instead of opened.
    bool headless = true;
};

class OutsideServices {
public:
    // Takes the run's settings and drops the stand-ins made so far, so the next use makes them anew.
    static void Configure(OutsideSettings settings);
    static const OutsideSettings& Settings();

    static AdNetwork& Ads();
    static AdOverlay& Overlay();
    static AnalyticsService& Analytics();
    static AttributionService& Attribution();
    static RemoteConfigService& RemoteConfig();
    static LinkOpener& Links();

    // The stand-ins themselves (made if needed), for front ends and tests that drive them.
    static LocalAdNetwork& LocalAds();
    static JsonlAnalytics& LocalAnalytics();
    static LocalRemoteConfig& LocalRemote();

    // Put another implementation in place (not owned); nullptr goes back to the stand-in.
    static void SetAds(AdNetwork* implementation);
    static void SetOverlay(AdOverlay* implementation);
    static void SetAnalytics(AnalyticsService* implementation);
    static void SetAttribution(AttributionService* implementation);
    static void SetRemoteConfig(RemoteConfigService* implementation);
    static void SetLinks(LinkOpener* implementation);

    // Flushes and drops every stand-in and replacement and goes back to default settings.
    static void Reset();

    // The files the stand-ins read, as resolved from the settings.
    static std::string AdsNetworkFile();
    static std::string RemoteConfigFile();
    static std::string AnalyticsFile();
};

}  // namespace Engine
