#include "platform/outside/OutsideServices.h"

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/outside/JsonlAnalytics.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/outside/LocalRemoteConfig.h"

namespace Engine {
namespace {
struct Registry {
    OutsideSettings settings;
    std::unique_ptr<AutoCloseAdOverlay> overlay;
    std::unique_ptr<LocalAdNetwork> ads;
    std::unique_ptr<JsonlAnalytics> analytics;
    std::unique_ptr<LocalRemoteConfig> remote;
    std::unique_ptr<SystemLinkOpener> links;
    AdNetwork* adsOverride = nullptr;
    AdOverlay* overlayOverride = nullptr;
    AnalyticsService* analyticsOverride = nullptr;
    AttributionService* attributionOverride = nullptr;
    RemoteConfigService* remoteOverride = nullptr;
    LinkOpener* linksOverride = nullptr;

    void DropStandIns() {
        // The network refers to the overlay: it goes first.
        ads.reset();
        overlay.reset();
        analytics.reset();
        remote.reset();
        links.reset();
    }
};
// Never destroyed: the stand-ins' destructors reach the dispatcher, which may be gone at exit.
// Buffered lines are flushed at every frame end and at quit instead.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}
}  // namespace

void OutsideServices::Configure(OutsideSettings settings) {
    R().DropStandIns();
    R().settings = std::move(settings);
}

const OutsideSettings& OutsideServices::Settings() {
    return R().settings;
}

std::string OutsideServices::AdsNetworkFile() {
    if (!R().settings.adsNetworkFile.empty()) return R().settings.adsNetworkFile;
    // A variable that is set but empty counts as unset and falls through to the data file.
    if (const char* env = std::getenv("AISLES_ADS_NETWORK"); env && *env) return env;
    return Paths::DataFile("settings/ads-network.json");
}

std::string OutsideServices::RemoteConfigFile() {
    if (!R().settings.remoteConfigFile.empty()) return R().settings.remoteConfigFile;
    return Paths::DataFile("settings/remote-config.json");
}

std::string OutsideServices::AnalyticsFile() {
    if (!R().settings.analyticsFile.empty()) return R().settings.analyticsFile;
    if (Paths::SaveDir().empty()) return {};
    return Paths::SaveDir() + "/analytics.jsonl";
}

LocalAdNetwork& OutsideServices::LocalAds() {
    Registry& r = R();
    if (!r.ads) {
        AdNetworkSettings s;
        // Settings given in memory win outright: the file is then not even looked up.
        if (r.settings.adsNetwork)
            s = *r.settings.adsNetwork;
        else
            AdNetworkSettings::Load(AdsNetworkFile(), s);
        // This can only switch failure on; a true already in `s` survives when the run's flag is
        // false.
        if (r.settings.adsFailEverything) s.failEverything = true;
        // Overlay() builds the overlay first if there is none, because the network keeps a pointer
        // to it.
        r.ads = std::make_unique<LocalAdNetwork>(std::move(s), &Overlay(), Random::Generator());
    }
    return *r.ads;
}

JsonlAnalytics& OutsideServices::LocalAnalytics() {
    Registry& r = R();
    if (!r.analytics) r.analytics = std::make_unique<JsonlAnalytics>(AnalyticsFile());
    return *r.analytics;
}

LocalRemoteConfig& OutsideServices::LocalRemote() {
    Registry& r = R();
    if (!r.remote) {
        // The fetch delay is layered: default, then file, then run. With a default of 1.0, a file
        // saying 3 and a run asking for 0, the result is 0, since the optional is tested for
        // presence and not for its value.
        LocalRemoteConfigSettings s;
        s.file = RemoteConfigFile();
        s.failFetch = r.settings.remoteFailFetch;
        s.failDependencies = r.settings.remoteFailDependencies;
        LocalRemoteConfig::ReadSimulation(s.file, s);
        // A delay the run asked for wins over the file's.
        if (r.settings.remoteFetchDelay) s.fetchDelay = *r.settings.remoteFetchDelay;
        r.remote = std::make_unique<LocalRemoteConfig>(s);
    }
    return *r.remote;
}

AdNetwork& OutsideServices::Ads() {
    return R().adsOverride ? *R().adsOverride : LocalAds();
}

AdOverlay& OutsideServices::Overlay() {
    Registry& r = R();
    if (r.overlayOverride) return *r.overlayOverride;
    if (!r.overlay) r.overlay = std::make_unique<AutoCloseAdOverlay>();
    return *r.overlay;
}

AnalyticsService& OutsideServices::Analytics() {
    return R().analyticsOverride ? *R().analyticsOverride : LocalAnalytics();
}

AttributionService& OutsideServices::Attribution() {
    return R().attributionOverride ? *R().attributionOverride : LocalAnalytics();
}

RemoteConfigService& OutsideServices::RemoteConfig() {
    return R().remoteOverride ? *R().remoteOverride : LocalRemote();
}

LinkOpener& OutsideServices::Links() {
    Registry& r = R();
    if (r.linksOverride) return *r.linksOverride;
    if (!r.links) r.links = std::make_unique<SystemLinkOpener>(r.settings.headless);
    return *r.links;
}

void OutsideServices::SetAds(AdNetwork* implementation) {
    R().adsOverride = implementation;
}
void OutsideServices::SetOverlay(AdOverlay* implementation) {
    R().overlayOverride = implementation;
    if (R().ads) R().ads->SetOverlay(&Overlay());
}
void OutsideServices::SetAnalytics(AnalyticsService* implementation) {
    R().analyticsOverride = implementation;
}
void OutsideServices::SetAttribution(AttributionService* implementation) {
    R().attributionOverride = implementation;
}
void OutsideServices::SetRemoteConfig(RemoteConfigService* implementation) {
    R().remoteOverride = implementation;
}
void OutsideServices::SetLinks(LinkOpener* implementation) {
    R().linksOverride = implementation;
}

void OutsideServices::Reset() {
    Registry& r = R();
    // Goes before the pointers are cleared, while a replacement overlay the network may refer to
    // is still registered. Replacements are forgotten, not deleted.
    r.DropStandIns();
    r.adsOverride = nullptr;
    r.overlayOverride = nullptr;
    r.analyticsOverride = nullptr;
    r.attributionOverride = nullptr;
    r.remoteOverride = nullptr;
    r.linksOverride = nullptr;
    r.settings = OutsideSettings{};
}

}  // namespace Engine
