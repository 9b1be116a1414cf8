/*
 * Drives adverts of four formats through one network object and passes results back through stored
 * callbacks. Awake picks the settings and InitAds starts the network; the network's start
 * notification then subscribes the handlers and asks for the first adverts, and the handlers load
 * the next ones. A show call stores its callback in a slot that holds one pending request, and the
 * callback is moved out of the slot before it is called. curSetting steers all of this and may be
 * replaced in mid-run when the remote fetch completes. Awake has to run first, because it sets the
 * network pointer that later calls use.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/MyAPIExtention.h"
#include "platform/core/DateTimeText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/outside/OutsideServices.h"
#include "platform/store/PlayerPrefs.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"
#include "services/StaticClass.h"

namespace API::Ads {

using Engine::AdError;
using Engine::AdInfo;
using Engine::PlayerPrefs;
using Engine::Log::Info;

namespace {
constexpr const char* kNumInterShowed = "NumInterShowed";
constexpr const char* kNumRewardShowed = "NumRewardShowed";
constexpr const char* kLastTimeRefocusShow = "LastTimeRefocusShow";
// The text that means "nothing stored" under a text key.
constexpr const char* kAbsent = "O";

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

const AdsSetting& AdManager::PlatformSetting() const {
    return StaticClass::IsAndroid() ? androidSetting : iosSetting;
}

void AdManager::Awake() {
    // The account key is left out of these lines on purpose.
    Info("Use Mediator: {}", TrueFalse(androidSetting.IsUseMediator));
    Info("Show full id: {}", androidSetting.FULL_ID_MEDIATOR);
    Info("RV id: {}", androidSetting.REWARD_ID_MEDIATOR);
    Info("Banner id: {}", androidSetting.BANNER_ID_MEDIATOR);
    Info("AOA id: {}", androidSetting.AOA_ID_MEDIATOR);

    // A second instance removes its whole root object and leaves before network is set or anything
    // is read from the store, so the first one keeps its state.
    if (AdManager* existing = Ins(); existing && existing != this) {
        Engine::Object::Destroy(transform()->root()->gameObject());
        return;
    }
    Singleton<AdManager>::Awake();
    network = &Engine::OutsideServices::Ads();

    std::string stored = PlayerPrefs::GetString(StaticClass::ADS_SETTING, kAbsent);
    if (stored == kAbsent) {
        curSetting = PlatformSetting();
        PlayerPrefs::SetString(StaticClass::ADS_SETTING, AdsSettingJson::ToJson(curSetting));
    } else {
        // The built-in record goes in before the parse, so the parse starts from filled settings
        // and not from bare defaults.
        curSetting = PlatformSetting();
        AdsSettingJson::TryParse(stored, curSetting, "the store (AdsSetting)");
    }
    // InitAds reads the account key and the interstitial gap from curSetting, so the settings must
    // be chosen before this call. Remote settings arrive later and do not run it again.
    InitAds();
    StartCoroutine(WaitForRemoteConfig());
}

void AdManager::Start() {
    numInterShowed = PlayerPrefs::GetInt(kNumInterShowed, 0);
    numRewardShowed = PlayerPrefs::GetInt(kNumRewardShowed, 0);
}

void AdManager::InitAds() {
    Info("InitAds");
    std::string lastRefocus = PlayerPrefs::GetString(kLastTimeRefocusShow, kAbsent);
    // 86400 seconds is one day. Starting a day back lets the first return to the app pass the
    // refocus gap, as long as that gap is no more than a day.
    lastTimeRefocusShow = Engine::DateTime::Now().AddSeconds(-86400);
    if (lastRefocus != kAbsent) {
        Engine::DateTime parsed;
        if (Engine::DateTimeText::TryParseRoundTrip(lastRefocus, parsed))
            lastTimeRefocusShow = parsed;
        else
            Engine::Log::Warn("Stored LastTimeRefocusShow is not a date; taken as a day ago");
    }
    // Set one whole gap into the past so the first interstitial need not wait. With a gap of 60
    // and the clock at 5 this gives -55, and 5 - (-55) = 60 passes CanShowFull. If remote settings
    // then raise the gap to 90, the first one waits until the clock reads 35.
    lastTimeShowFull = Engine::Time::time() - static_cast<float>(curSetting.TimeBetweenShowFull);
    Info("AdsInited");
    if (curSetting.IsUseMediator) {
        if (curSetting.SDK_KEY_MEDIATOR.empty()) {
            Engine::Log::Warn("Ads: no account key in the settings; adverts stay off until the next start");
            return;
        }
        // Subscribed before InitializeSdk, so the notification cannot arrive with nobody
        // listening.
        network->OnSdkInitialized.Add(this, &AdManager::OnSdkInitializedEvent);
        network->SetSdkKey(curSetting.SDK_KEY_MEDIATOR);
        network->InitializeSdk();
    } else {
        if (curSetting.IsBannerInStart && !IsHideBanner) Info("IsBannerInStart");
        // Without the mediator there is no start notification to wait for, so the manager counts
        // as ready at once. ShowFull then answers on the next frame without an advert, and
        // ShowRewardedVideo answers true at once.
        IsAdsInited = true;
    }
}

void AdManager::OnSdkInitializedEvent(const Engine::AdSdkConfiguration& configuration) {
    if (IsAdsInited) return;  // one initialisation per run
    RequestRewardedVideo();
    if (isAutoLoadFull) RequestInterstitial();
    RequestBanner();
    if (curSetting.IsBannerInStart && !IsHideBanner) Info("IsBannerInStart");
    if (curSetting.IsUseAppOpenAd) RequestAppOpen();
    // Raised last: until then ShowFull goes straight to its fallback and answers without an
    // advert.
    IsAdsInited = true;
}

// ---- Requests at initialisation ------------------------------------------------------------

void AdManager::RequestRewardedVideo() {
    if (numClickReward >= curSetting.MaxClickVideo || !curSetting.IsUseMediator ||
        network->IsRewardedAdReady(curSetting.REWARD_ID_MEDIATOR))
        return;
    // The flag makes sure the handlers are added once, so one click is not counted twice.
    if (!subscribedRewarded) {
        subscribedRewarded = true;
        auto& e = network->Rewarded;
        e.OnAdLoaded.Add(this, &AdManager::OnRewardedAdLoadedEvent);
        e.OnAdLoadFailed.Add(this, &AdManager::OnRewardedAdLoadFailedEvent);
        e.OnAdDisplayed.Add(this, &AdManager::OnRewardedAdDisplayedEvent);
        e.OnAdDisplayFailed.Add(this, &AdManager::OnRewardedAdDisplayFailedEvent);
        e.OnAdClicked.Add(this, &AdManager::OnRewardedAdClickedEvent);
        e.OnAdRevenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
        e.OnAdHidden.Add(this, &AdManager::OnRewardedAdHiddenEvent);
        e.OnAdReceivedReward.Add(this, &AdManager::OnRewardedAdReceivedRewardEvent);
    }
    LoadRewardedVideo();
}

void AdManager::RequestInterstitial() {
    if (numClickFull >= curSetting.MaxClickFull || !curSetting.IsUseMediator ||
        network->IsInterstitialReady(curSetting.FULL_ID_MEDIATOR))
        return;
    if (!subscribedInterstitial) {
        subscribedInterstitial = true;
        auto& e = network->Interstitial;
        e.OnAdLoaded.Add(this, &AdManager::OnInterstitialLoadedEvent);
        e.OnAdLoadFailed.Add(this, &AdManager::OnInterstitialLoadFailedEvent);
        e.OnAdDisplayed.Add(this, &AdManager::OnInterstitialDisplayedEvent);
        e.OnAdDisplayFailed.Add(this, &AdManager::OnInterstitialDisplayFailedEvent);
        e.OnAdClicked.Add(this, &AdManager::OnInterstitialClickedEvent);
        e.OnAdRevenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
        e.OnAdHidden.Add(this, &AdManager::OnInterstitialHiddenEvent);
    }
    LoadInterstitial();
}

void AdManager::RequestBanner() {
    if (numClickBanner >= curSetting.MaxClickBanner) {
        Info("RequestCan'tRequest");
        return;
    }
    if (!subscribedBanner) {
        subscribedBanner = true;
        auto& e = network->Banner;
        e.OnAdClicked.Add(this, &AdManager::OnBannerClickedEvent);
        e.OnAdLoadFailed.Add(this, &AdManager::OnBannerLoadFailedEvent);
        e.OnAdRevenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
    }
    // The unit id is copied because curSetting may be replaced later. Showing and hiding must name
    // the banner that was created here, not the id in newer settings.
    bannerAdUnitId = curSetting.BANNER_ID_MEDIATOR;
    // The setting is cast by number, so its values must agree with those of AdBannerPosition.
    network->CreateBanner(bannerAdUnitId, static_cast<Engine::AdBannerPosition>(curSetting.BannerPosition));
    Engine::Color background = curSetting.BannerColor == BannerColor::NoColor ? Engine::Color{1, 1, 1, 0}
                                                                              : Engine::Color{0, 0, 0, 1};
    network->SetBannerBackgroundColor(bannerAdUnitId, background);
    bannerCreated = true;
    // Play asked for the banner before it existed: show it now.
    if (bannerShowWanted && curSetting.IsUseMediator) network->ShowBanner(bannerAdUnitId);
}

void AdManager::RequestAppOpen() {
    if (!subscribedAppOpen) {
        subscribedAppOpen = true;
        auto& e = network->AppOpen;
        e.OnAdLoaded.Add(this, &AdManager::OnAppOpenLoadedEvent);
        e.OnAdLoadFailed.Add(this, &AdManager::OnAppOpenLoadFailedEvent);
        e.OnAdDisplayed.Add(this, &AdManager::OnAppOpenDisplayedEvent);
        e.OnAdDisplayFailed.Add(this, &AdManager::OnAppOpenDisplayFailedEvent);
        e.OnAdRevenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
        e.OnAdHidden.Add(this, &AdManager::OnAppOpenHiddenEvent);
    }
    LoadAppOpen();
}

void AdManager::LoadInterstitial() {
    network->LoadInterstitial(curSetting.FULL_ID_MEDIATOR);
}
void AdManager::LoadRewardedVideo() {
    network->LoadRewardedAd(curSetting.REWARD_ID_MEDIATOR);
}
void AdManager::LoadAppOpen() {
    network->LoadAppOpenAd(curSetting.AOA_ID_MEDIATOR);
}

// ---- Remote settings -------------------------------------------------------------------------

Engine::Routine AdManager::WaitForRemoteConfig() {
    co_await Engine::WaitUntil{[] { return RemoteConfig::RemoteConfigManager::Ins() != nullptr; }};
    RemoteConfig::RemoteConfigManager::Ins()->OnFetchComplete.Add(this, &AdManager::OnNimbusInitComplete);
}

// A new account key takes effect from the next start, since InitAds alone passes it to the
// network. Time gaps and click caps are read from curSetting at each check, so new values apply
// from the next one.
void AdManager::OnNimbusInitComplete() {
    std::optional<std::string> remote;
    if (auto* manager = RemoteConfig::RemoteConfigManager::Ins())
        remote = manager->Service().GetValue(androidNimbusKey).StringValue();
    std::string value = MyAPIExtention::CheckCorrect(remote);
    Info("Key {}: {}", androidNimbusKey, AdsSettingJson::ForLog(value));
    // Nothing usable came from the remote side: go back to the stored copy, or to the built-in
    // record, which is then stored so the next start finds it.
    if (value == kAbsent) {
        std::string stored = PlayerPrefs::GetString(StaticClass::ADS_SETTING, kAbsent);
        if (stored != kAbsent) {
            AdsSettingJson::TryParse(stored, curSetting, "the store (AdsSetting)");
        } else {
            curSetting = PlatformSetting();
            PlayerPrefs::SetString(StaticClass::ADS_SETTING, AdsSettingJson::ToJson(curSetting));
        }
        return;
    }
    // Only settings that could be read are kept for the next start.
    if (AdsSettingJson::TryParse(value, curSetting, "the remote key '" + androidNimbusKey + "'"))
        PlayerPrefs::SetString(StaticClass::ADS_SETTING, value);
}

// ---- Banner ----------------------------------------------------------------------------------

void AdManager::ShowBanner() {
    if (!curSetting.IsShowBanner) {
        Info("Can't Show Banner");
        return;
    }
    if (numClickBanner >= curSetting.MaxClickBanner) {
        Info("Can't Request Banner");
        return;
    }
    if (!curSetting.IsUseMediator) return;
    Info("ShowBanner");
    // Remembered even when the banner has not been made yet; RequestBanner looks at this flag
    // after creating it.
    bannerShowWanted = true;
    if (bannerCreated) network->ShowBanner(bannerAdUnitId);
}

void AdManager::HideBanner() {
    // Cleared before the early return below, or a banner asked for and then hidden during start-up
    // would still appear once RequestBanner creates it.
    bannerShowWanted = false;
    if (!IsAdsInited) {
        IsHideBanner = true;
        return;
    }
    if (curSetting.IsUseMediator && bannerCreated) network->HideBanner(bannerAdUnitId);
}

void AdManager::OnBannerClickedEvent(const std::string&, const AdInfo&) {
    isAdsLeaveApp = true;
    ++numClickBanner;
    // The equality holds on the one click that reaches the cap: with a cap of 3 the third click
    // hides the banner, and ShowBanner refuses after that while the cap stays the same.
    if (numClickBanner == curSetting.MaxClickBanner) HideBanner();
}

void AdManager::OnBannerLoadFailedEvent(const std::string&, const AdError&) {
    Info("FailLoadBanner");
}

// ---- Interstitial ----------------------------------------------------------------------------

void AdManager::ShowFull(const std::string& location, std::function<void()> callback) {
    // The slot is filled before any check, because both the notification path and the fallback at
    // the end take the callback from it. A request made while another is pending replaces it.
    OnFullClosed = std::move(callback);
    if (IsAdsInited) {
        bool ready = network->IsInterstitialReady(curSetting.FULL_ID_MEDIATOR);
        if (auto* events = LogEvent::LogEventManager::Ins())
            events->OnCallShowInterstitialAds(ready, location);
        if (CanShowFull() && curSetting.IsUseMediator && ready) {
            // Set before the advert opens, since showing it can pause the app; OnApplicationPause
            // uses the flag to tell such a return from an ordinary one.
            isAdsLeaveApp = true;
            // The gap runs from the moment of showing, not of closing, and a failed display does
            // not give it back.
            lastTimeShowFull = Engine::Time::time();
            network->ShowInterstitial(curSetting.FULL_ID_MEDIATOR, location);
            return;
        }
    }
    StartCoroutine(CompleteMethodFull());
}

bool AdManager::CanShowFull() const {
    return IsAdsInited &&
           Engine::Time::time() - lastTimeShowFull >= static_cast<float>(curSetting.TimeBetweenShowFull);
}

// Says whether an advert is loaded and leaves the time gap out, so true here does not mean
// ShowFull will show one.
bool AdManager::HaveShowFull() const {
    return IsAdsInited && network->IsInterstitialReady(curSetting.FULL_ID_MEDIATOR);
}

// The next interstitial waits a whole TimeBetweenShowFull from now.
void AdManager::ResetShowFullTime() {
    lastTimeShowFull = Engine::Time::time();
}

Engine::Routine AdManager::CompleteMethodFull() {
    Info("StartCompleteMethod");
    co_await Engine::NextFrame{};
    // Taken out before the call, so a callback that asks for the next advert keeps its own.
    if (auto callback = std::exchange(OnFullClosed, nullptr)) callback();
}

Engine::Routine AdManager::RetryLoadFull(float delay) {
    co_await Engine::WaitForSeconds{delay};
    LoadInterstitial();
}

void AdManager::OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    curRetryFull = 0;
    Info("AdLoaded {} {} {} {}", adUnitId, adInfo.networkName, adInfo.adFormat, adInfo.adUnitIdentifier);
}

void AdManager::OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error) {
    Info("Interstitial failed to load: {} {}", Engine::AdErrorCodeName(error.code), error.message);
    ++curRetryFull;
    // The wait is 2 to the power of the number of failures in a row, with the power capped at 6:
    // 2, 4, 8, 16, 32 and then 64 seconds for each further failure. A successful load sets the
    // count back to 0. The retries themselves have no limit.
    float delay = std::ldexp(1.0f, std::min(6, curRetryFull));
    StartCoroutine(RetryLoadFull(delay));
}

void AdManager::OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    OnInterShowed.Invoke();
    Info("AdDisplayed {} {} {} {}", adUnitId, adInfo.networkName, adInfo.adFormat, adInfo.adUnitIdentifier);
}

void AdManager::OnInterstitialDisplayFailedEvent(const std::string&, const AdError& error, const AdInfo&) {
    Engine::Log::Error("{}", error.message);
    if (isAutoLoadFull) LoadInterstitial();
    // A failed display still owes the caller an answer, since the game may be waiting for the
    // callback to go on.
    StartCoroutine(CompleteMethodFull());
}

void AdManager::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
    isAdsLeaveApp = true;
    ++numClickFull;
}

void AdManager::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    if (isAutoLoadFull) LoadInterstitial();
    StartCoroutine(CompleteMethodFull());
    // Counts up to 3 and then stops, so after the third advert this key is no longer written to
    // the store.
    if (numInterShowed < 3) {
        ++numInterShowed;
        PlayerPrefs::SetInt(kNumInterShowed, numInterShowed);
    }
}

// ---- Rewarded video --------------------------------------------------------------------------

void AdManager::ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback) {
    OnCompleteMethod = std::move(callback);
    // True means no reward has come for this request yet. If the advert closes in that state,
    // OnRewardedAdHiddenEvent answers false; a reward that comes first clears the flag and answers
    // true.
    triggerCompleteMethod = true;
    bool ready = network->IsRewardedAdReady(curSetting.REWARD_ID_MEDIATOR);
    if (auto* events = LogEvent::LogEventManager::Ins()) events->OnCallShowRewardedVideoAds(ready, location);
    if (curSetting.IsUseMediator) {
        if (ready) {
            isAdsLeaveApp = true;
            network->ShowRewardedAd(curSetting.REWARD_ID_MEDIATOR, location);
            return;
        }
        // Too late for this call, but the load may have an advert ready for the next one; the
        // caller gets false at once.
        LoadRewardedVideo();
        AnswerRewardedNow(false);
        return;
    }
    AnswerRewardedNow(true);
}

void AdManager::AnswerRewardedNow(bool success) {
    // Answered here and now, so nothing is left pending for a later notification to answer again.
    triggerCompleteMethod = false;
    if (auto callback = std::exchange(OnCompleteMethod, nullptr)) callback(success);
}

bool AdManager::IsRewardVideoAvailable() const {
    return network->IsRewardedAdReady(curSetting.REWARD_ID_MEDIATOR);
}

Engine::Routine AdManager::CompleteMethodRewardedVideo(bool isSuccess) {
    co_await Engine::NextFrame{};
    if (auto callback = std::exchange(OnCompleteMethod, nullptr)) callback(isSuccess);
}

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    currentRetryRewardedVideo = 0;
}

void AdManager::OnRewardedAdLoadFailedEvent(const std::string&, const AdError& error) {
    Info("Rewarded ad failed to load with error code: {}", Engine::AdErrorCodeName(error.code));
    // Retries follow at once, without the growing delay of interstitials. A load that keeps
    // failing is asked for three more times, four in all. The count returns to 0 only on a
    // successful load, so later requests that fail are not retried until one succeeds.
    if (currentRetryRewardedVideo < maxRetryCount) {
        ++currentRetryRewardedVideo;
        LoadRewardedVideo();
    }
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    OnVideoShowed.Invoke();
    Info("ShowReward");
}

void AdManager::OnRewardedAdDisplayFailedEvent(const std::string&, const AdError& error, const AdInfo&) {
    Info("Rewarded ad failed to display with error code: {}", Engine::AdErrorCodeName(error.code));
    LoadRewardedVideo();
}

void AdManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    isAdsLeaveApp = true;
    ++numClickReward;
}

void AdManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    LoadRewardedVideo();
    if (triggerCompleteMethod) StartCoroutine(CompleteMethodRewardedVideo(false));
}

void AdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const Engine::AdReward&, const AdInfo&) {
    triggerCompleteMethod = false;
    LoadRewardedVideo();
    StartCoroutine(CompleteMethodRewardedVideo(true));
    if (numRewardShowed < 3) {
        ++numRewardShowed;
        PlayerPrefs::SetInt(kNumRewardShowed, numRewardShowed);
    }
}

// ---- App-open advert -------------------------------------------------------------------------

void AdManager::ShowAppOpen(const std::string& pos, std::function<void()> callback) {
    OnAOAClosed = std::move(callback);
    if (network->IsAppOpenAdReady(curSetting.AOA_ID_MEDIATOR)) {
        network->ShowAppOpenAd(curSetting.AOA_ID_MEDIATOR, AdPlacement::APP_OPEN);
        isAdsLeaveApp = true;
        return;
    }
    IsAOAOff = true;
    // Nothing is loaded, so the caller is answered inside this call; code that passes a callback
    // must accept it running before ShowAppOpen returns.
    AnswerAppOpenNow();
}

void AdManager::AnswerAppOpenNow() {
    if (auto callback = std::exchange(OnAOAClosed, nullptr)) callback();
}

bool AdManager::IsAOALoaded() const {
    return network->IsAppOpenAdReady(curSetting.AOA_ID_MEDIATOR);
}

Engine::Routine AdManager::CompleteMethodAOA() {
    Info("StartCompleteMethod");
    co_await Engine::NextFrame{};
    if (auto callback = std::exchange(OnAOAClosed, nullptr)) callback();
}

void AdManager::OnAppOpenLoadedEvent(const std::string&, const AdInfo&) {
    // Only the first result counts here. A failed load also raises showFirstOpen, so after a
    // failure the first-start skip is not recorded in this run.
    if (showFirstOpen) return;
    showFirstOpen = true;
    // First start: remember that the skip was used (nothing else reads the flag yet).
    if (curSetting.SkipAOAInFirstTimeLogin && PlayerPrefs::GetInt(IsSkippedAOAKey, 0) != 1) {
        PlayerPrefs::SetInt(IsSkippedAOAKey, 1);
        IsAOAOff = true;
    }
}

void AdManager::OnAppOpenLoadFailedEvent(const std::string&, const AdError&) {
    Info("LoadAOAFailed");
    showFirstOpen = true;
    LoadAppOpen();
}

void AdManager::OnAppOpenDisplayedEvent(const std::string&, const AdInfo&) {
    Info("ShowAOA");
    IsAOAOff = true;
}

void AdManager::OnAppOpenDisplayFailedEvent(const std::string&, const AdError&, const AdInfo&) {
    Info("ShowAOAFailed");
    LoadAppOpen();
    StartCoroutine(CompleteMethodAOA());
}

void AdManager::OnAppOpenHiddenEvent(const std::string&, const AdInfo&) {
    LoadAppOpen();
    StartCoroutine(CompleteMethodAOA());
}

// ---- Revenue and return to the app -----------------------------------------------------------

void AdManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    ReportRevenue(adInfo);
}

void AdManager::ReportRevenue(const AdInfo& adInfo) {
    if (auto* events = LogEvent::LogEventManager::Ins()) events->OnMediatorAdsRevenuePaid(adInfo);
}

void AdManager::OnApplicationPause(bool paused) {
    if (paused || !curSetting.IsRefocusShowAds) return;
    Engine::DateTime now = Engine::DateTime::Now();
    // With a gap of 30 seconds and a last time of 12:00:00, a return at 12:00:20 ends here and
    // changes nothing.
    if (now.SecondsSince(lastTimeRefocusShow) < curSetting.TimeBetweenRefocusShow) return;
    if (isAdsLeaveApp) {
        // The app was left for an advert: nothing more to do on this return.
        isAdsLeaveApp = false;
        return;
    }
    // Moved only by a return that passes every check above. It is also stored, in the format
    // InitAds parses, so the gap carries over a restart.
    lastTimeRefocusShow = now;
    PlayerPrefs::SetString(kLastTimeRefocusShow, Engine::DateTimeText::FormatRoundTrip(now));
}

}  // namespace API::Ads
