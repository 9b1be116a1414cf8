#pragma once
// The ad network stand-in. It behaves like a mediation service client: initialisation takes a
// while, loads take a drawn latency and may fail or find no advert, shown adverts run on the
// AdOverlay and report displayed, revenue, an occasional click, the reward and hidden. Its
// numbers come from AdNetworkSettings; every draw uses the generator it was given (the run's).
// Answers are queued on the OutsideDispatcher, never given inside the call that asked.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Random.h"
#include "platform/outside/AdNetwork.h"
#include "platform/outside/AdNetworkSettings.h"
#include "platform/outside/AdOverlay.h"

namespace Engine {

class LocalAdNetwork : public AdNetwork {
public:
    LocalAdNetwork(AdNetworkSettings settings, AdOverlay* overlay,
                   RandomGenerator& random = Random::Generator());
    ~LocalAdNetwork() override;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized; }
    const AdSdkConfiguration& SdkConfiguration() const override { return configuration; }

    void CreateBanner(const std::string& adUnitId, AdBannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) const override;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) override;

    // What a banner looks like now, for the window's banner strip and tests.
    struct BannerView {
        bool loaded = false;
        bool visible = false;
        AdBannerPosition position = AdBannerPosition::BottomCenter;
        Color background{0, 0, 0, 1};
    };
    std::optional<BannerView> BannerStateOf(const std::string& adUnitId) const;
    // The banner on screen now (shown and loaded), if any: what the window draws.
    struct ShownBanner {
        std::string adUnitId;
        BannerView view;
    };
    std::optional<ShownBanner> VisibleBanner() const;
    // A tap on a shown banner.
    void ClickBanner(const std::string& adUnitId);
    // Whether a full-screen advert is on screen.
    bool IsShowingFullscreen() const { return showing.has_value(); }
    // Loads asked for that were started (not ignored), per format: for tests and diagnostics.
    int LoadsStarted(AdFormat format) const;

    void SetOverlay(AdOverlay* o) { overlay = o; }
    // Changes how one format behaves from now on (loads and shows already under way keep theirs).
    void SetBehaviour(AdFormat format, const AdFormatBehaviour& behaviour);
    const AdNetworkSettings& Settings() const { return settings; }

private:
    enum class State : uint8_t { Idle, Loading, Ready, Showing };
    struct Unit {
        State state = State::Idle;
        uint64_t token = 0;  // changes with every load and show, so late answers are dropped
        AdInfo info;
        // Banners.
        bool created = false;
        bool visible = false;
        AdBannerPosition position = AdBannerPosition::BottomCenter;
        Color background{0, 0, 0, 1};
        uint64_t refreshGeneration = 0;
    };
    using Key = std::pair<AdFormat, std::string>;

    const AdFormatBehaviour& FormatSettings(AdFormat format) const;
    bool Chance(float rate);
    AdInfo DrawInfo(AdFormat format, const std::string& adUnitId);
    void Post(double delay, std::function<void()> fn);
    void StartLoad(const Key& key);
    void FinishLoad(const Key& key, uint64_t token);
    void Display(const Key& key, uint64_t token);
    void Closed(const Key& key, uint64_t token, bool completed);
    void ScheduleBannerImpression(const Key& key, double delay);

    AdNetworkSettings settings;
    AdOverlay* overlay;
    RandomGenerator& random;
    std::map<Key, Unit> units;
    std::optional<Key> showing;
    bool hasKey = false;
    bool initializing = false;
    bool initialized = false;
    AdSdkConfiguration configuration;
    uint64_t nextToken = 1;
    int loadsStarted[4] = {0, 0, 0, 0};
};

}  // namespace Engine
