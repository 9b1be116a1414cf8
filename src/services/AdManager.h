#pragma once
// The game's one gateway to the ad mediation service: banner, interstitials ("full"), rewarded
// videos and app-open adverts. Callers ask with a placement and a callback and never see loading,
// readiness, retries or the service's notifications. Interstitial and app-open callers are always
// answered (after the advert closes, or one frame later / at once when nothing could be shown);
// rewarded callers get a success flag. Results reach callers one frame after the notification,
// through routines, never from inside it.
//
// The settings in force (curSetting) start as the stored copy or the built-in record and are
// replaced when the remote-configuration fetch completes (OnNimbusInitComplete).
#include <functional>
#include <string>

#include "foundation/Singleton.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/outside/AdNetwork.h"
#include "services/AdsSetting.h"

namespace API::Ads {

// The placements the game passes in (reported to analytics).
struct AdPlacement {
    static constexpr const char* SHOW_FULL = "show_full";                      // interstitial waiter
    static constexpr const char* GET_MONEY = "get_money";                      // ATM advert popup
    static constexpr const char* UPGRADE = "upgrade";                          // upgrade bought by advert
    static constexpr const char* PHONE_CALL_MULTIPLE = "phone_call_multiple";  // car order multiplier
    static constexpr const char* EXTRA_MART_INCOME = "extra_mart_income";      // extra idle income
    static constexpr const char* GET_HAT = "get_hat";                          // hat unlocked by advert
    static constexpr const char* SHOW_FULL_BUTTON = "show_full_button";        // debug panel
    static constexpr const char* APP_OPEN = "";                                // map loading
};

class AdManager : public Singleton<AdManager> {
public:
    AdManager() { needDontDestroy = true; }

    // Raised when an interstitial / a rewarded video is displayed.
    static inline Engine::Event<> OnInterShowed;
    static inline Engine::Event<> OnVideoShowed;
    static constexpr const char* IsSkippedAOAKey = "IsSkippedAOA";
    static constexpr int maxRetryCount = 3;

    // Authored (data/settings/ads-manager.json and ads-setting-*.json).
    AdsSetting androidSetting;
    AdsSetting iosSetting;
    bool isAutoLoadFull = true;
    std::string androidNimbusKey = "test_android";
    std::string iosNimbusKey = "test_ios";

    AdsSetting curSetting;
    bool IsAdsInited = false;
    bool IsHideBanner = false;
    bool isAdsLeaveApp = false;
    // Run counters (not stored).
    int numClickBanner = 0;
    int numClickFull = 0;
    int numClickReward = 0;
    int curRetryFull = 0;
    int currentRetryRewardedVideo = 0;
    // Stored counters ("NumInterShowed", "NumRewardShowed"), each up to 3.
    int numInterShowed = 0;
    int numRewardShowed = 0;
    float lastTimeShowFull = 0;  // game clock
    // Pending callbacks, one per format.
    std::function<void()> OnFullClosed;
    std::function<void(bool)> OnCompleteMethod;
    std::function<void()> OnAOAClosed;
    bool triggerCompleteMethod = false;
    bool showFirstOpen = false;
    Engine::DateTime lastTimeRefocusShow;
    // Raised by the first-start skip, a displayed app-open advert or an app-open request with
    // nothing ready. Nothing reads it.
    bool IsAOAOff = false;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    bool CanShowAds() const { return true; }
    void ShowBanner();
    void HideBanner();
    void ShowFull(const std::string& location, std::function<void()> callback);
    bool CanShowFull() const;
    bool HaveShowFull() const;
    void ResetShowFullTime();
    void ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback);
    bool IsRewardVideoAvailable() const;
    void ShowAppOpen(const std::string& pos, std::function<void()> callback);
    bool IsAOALoaded() const;
    std::string GetKey() const { return androidNimbusKey; }

    // The remote-configuration fetch completed: take the remote settings.
    void OnNimbusInitComplete();

    // The built-in record of this platform.
    const AdsSetting& PlatformSetting() const;
    Engine::AdNetwork& Network() const { return *network; }

private:
    void InitAds();
    void OnSdkInitializedEvent(const Engine::AdSdkConfiguration& configuration);
    void RequestInterstitial();
    void RequestRewardedVideo();
    void RequestBanner();
    void RequestAppOpen();
    void LoadInterstitial();
    void LoadRewardedVideo();
    void LoadAppOpen();
    void ReportRevenue(const Engine::AdInfo& adInfo);
    void AnswerRewardedNow(bool success);
    void AnswerAppOpenNow();

    Engine::Routine WaitForRemoteConfig();
    Engine::Routine CompleteMethodFull();
    Engine::Routine CompleteMethodRewardedVideo(bool isSuccess);
    Engine::Routine CompleteMethodAOA();
    Engine::Routine RetryLoadFull(float delay);

    // Interstitial notifications.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const Engine::AdError& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnInterstitialDisplayFailedEvent(const std::string& adUnitId, const Engine::AdError& error,
                                          const Engine::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    // Rewarded notifications.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Engine::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, const Engine::AdError& error,
                                        const Engine::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Engine::AdReward& reward,
                                         const Engine::AdInfo& adInfo);
    // App-open notifications.
    void OnAppOpenLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnAppOpenLoadFailedEvent(const std::string& adUnitId, const Engine::AdError& error);
    void OnAppOpenDisplayedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnAppOpenDisplayFailedEvent(const std::string& adUnitId, const Engine::AdError& error,
                                     const Engine::AdInfo& adInfo);
    void OnAppOpenHiddenEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    // Banner notifications.
    void OnBannerClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnBannerLoadFailedEvent(const std::string& adUnitId, const Engine::AdError& error);
    // Every format.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);

    Engine::AdNetwork* network = nullptr;
    bool subscribedRewarded = false;
    bool subscribedInterstitial = false;
    bool subscribedBanner = false;
    bool subscribedAppOpen = false;
    // The banner made at initialisation, and whether play asked for it before it existed.
    std::string bannerAdUnitId;
    bool bannerCreated = false;
    bool bannerShowWanted = false;
};

}  // namespace API::Ads
