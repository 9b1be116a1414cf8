#pragma once
// The ad mediation service as the game sees it: an account key and initialisation, a banner per
// ad unit, and interstitial, rewarded and app-open adverts that are loaded, asked whether they
// are ready and shown. Every answer comes back as a notification on the game's thread, through
// the callback lists below (one group per format), each carrying the ad unit id.
#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace Engine {

enum class AdFormat : uint8_t { Banner, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);  // "BANNER", "INTER", "REWARDED", "APPOPEN"

// Banner anchors, numbered as the settings record stores them.
enum class AdBannerPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// What one advert (or impression) was: reported with loads, displays, clicks and revenue.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars, for this impression
};

enum class AdErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    DisplayFailed = -4205,
    SdkNotInitialized = -5601,
    InvalidAdUnitId = -5603,
};
// The code's name as the service writes it ("NoFill", ...); "Unspecified" for unknown codes.
const char* AdErrorCodeName(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

// What the service reports when it has initialised.
struct AdSdkConfiguration {
    std::string countryCode;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Notifications of one advert format. Banners use loaded, load failed, clicked and revenue.
    struct FormatEvents {
        Event<const std::string&, const AdInfo&> OnAdLoaded;
        Event<const std::string&, const AdError&> OnAdLoadFailed;
        Event<const std::string&, const AdInfo&> OnAdDisplayed;
        Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailed;
        Event<const std::string&, const AdInfo&> OnAdClicked;
        Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
        Event<const std::string&, const AdInfo&> OnAdHidden;
        // Rewarded only: the reward was earned (sent before the advert's hidden notification).
        Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward;
    };
    FormatEvents Banner;
    FormatEvents Interstitial;
    FormatEvents Rewarded;
    FormatEvents AppOpen;
    Event<const AdSdkConfiguration&> OnSdkInitialized;

    FormatEvents& EventsOf(AdFormat format);

    // The account key; implementations never write it to the log.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    // Valid once initialised.
    virtual const AdSdkConfiguration& SdkConfiguration() const = 0;

    virtual void CreateBanner(const std::string& adUnitId, AdBannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Loads are answered by loaded or load failed; asking again while a load runs does nothing.
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    // Answers at once.
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
    // Answered by displayed (then hidden when it closes) or display failed.
    virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

    // The format-named operations the game calls.
    void LoadInterstitial(const std::string& id) { Load(AdFormat::Interstitial, id); }
    bool IsInterstitialReady(const std::string& id) const { return IsReady(AdFormat::Interstitial, id); }
    void ShowInterstitial(const std::string& id, const std::string& placement) {
        Show(AdFormat::Interstitial, id, placement);
    }
    void LoadRewardedAd(const std::string& id) { Load(AdFormat::Rewarded, id); }
    bool IsRewardedAdReady(const std::string& id) const { return IsReady(AdFormat::Rewarded, id); }
    void ShowRewardedAd(const std::string& id, const std::string& placement) {
        Show(AdFormat::Rewarded, id, placement);
    }
    void LoadAppOpenAd(const std::string& id) { Load(AdFormat::AppOpen, id); }
    bool IsAppOpenAdReady(const std::string& id) const { return IsReady(AdFormat::AppOpen, id); }
    void ShowAppOpenAd(const std::string& id, const std::string& placement) {
        Show(AdFormat::AppOpen, id, placement);
    }
};

}  // namespace Engine
