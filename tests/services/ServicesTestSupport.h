/*
 * Records what the game's service classes ask of ads, analytics, attribution and links, and lets a
 * test play the part of the outside service. The fixture registers its own fakes with the global
 * service registry and then builds managers on top of them, so calls flow from a manager into a
 * fake's lists, where the test reads them. Nothing comes back from the fake ad network unless the
 * test sets readiness, completes initialisation or invokes an event. The fakes must therefore be
 * registered before a manager is made. Helpers at the end provide temporary folders and a
 * file-backed remote configuration server.
 */
#pragma once
// Fakes of the outside services for the game's service classes, and a fixture that puts them in
// place over a fresh engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/outside/AdNetwork.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Links.h"
#include "platform/outside/OutsideServices.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"
#include "support/EngineFixture.h"

namespace ServicesTest {

using Engine::AdFormat;

// An ad network whose answers the test gives by hand. It records every call.
class FakeAdNetwork : public Engine::AdNetwork {
public:
    struct Call {
        std::string what;  // "load", "show", "createBanner", "showBanner", "hideBanner", ...
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        // Stamped by Record at the moment of the call, so a test can check how long a manager
        // waited between two loads.
        float gameTime = 0;
    };
    std::vector<Call> calls;
    // Set by the test for each format. A format with no entry counts as not ready.
    std::map<AdFormat, bool> ready;
    // Only the fact that a non-empty key arrived is kept, not the key itself.
    bool keySet = false;
    bool initStarted = false;
    // Stays false after InitializeSdk, which merely notes the request. CompleteInit turns it true,
    // so a test can examine the time in between.
    bool initialized = false;
    Engine::AdSdkConfiguration configuration{"NL"};

    void SetSdkKey(const std::string& key) override { keySet = !key.empty(); }
    void InitializeSdk() override { initStarted = true; }
    bool IsInitialized() const override { return initialized; }
    const Engine::AdSdkConfiguration& SdkConfiguration() const override { return configuration; }
    void CreateBanner(const std::string& id, Engine::AdBannerPosition) override {
        Record("createBanner", AdFormat::Banner, id);
    }
    void SetBannerBackgroundColor(const std::string& id, Engine::Color c) override {
        bannerColor = c;
        Record("colorBanner", AdFormat::Banner, id);
    }
    void ShowBanner(const std::string& id) override { Record("showBanner", AdFormat::Banner, id); }
    void HideBanner(const std::string& id) override { Record("hideBanner", AdFormat::Banner, id); }
    void Load(AdFormat format, const std::string& id) override { Record("load", format, id); }
    bool IsReady(AdFormat format, const std::string&) const override {
        // The lookup uses find because this method is const and operator[] would insert an entry.
        // The unit ID is ignored: readiness is held per format.
        auto it = ready.find(format);
        return it != ready.end() && it->second;
    }
    void Show(AdFormat format, const std::string& id, const std::string& placement) override {
        Record("show", format, id, placement);
        // Showing uses up the ad, so a test that wants a second show must set the format ready
        // again. No displayed or hidden event follows by itself; the test invokes those.
        ready[format] = false;
    }

    // Back to a fresh network: no calls, nothing ready, no listeners.
    void Clear() {
        calls.clear();
        ready.clear();
        keySet = initStarted = initialized = false;
        // Listeners are dropped as well as the recorded calls, because a manager from an earlier
        // set-up would otherwise still be called when a test invokes an event.
        for (FormatEvents* e : {&Banner, &Interstitial, &Rewarded, &AppOpen}) {
            e->OnAdLoaded.Clear();
            e->OnAdLoadFailed.Clear();
            e->OnAdDisplayed.Clear();
            e->OnAdDisplayFailed.Clear();
            e->OnAdClicked.Clear();
            e->OnAdRevenuePaid.Clear();
            e->OnAdHidden.Clear();
            e->OnAdReceivedReward.Clear();
        }
        OnSdkInitialized.Clear();
    }

    // The service reports that it is initialised.
    void CompleteInit() {
        // The flag is set before the event goes out, so a listener that asks IsInitialized from
        // inside its handler already gets true.
        initialized = true;
        OnSdkInitialized.Invoke(configuration);
    }
    int Count(const std::string& what, AdFormat format) const {
        int n = 0;
        for (const Call& c : calls)
            if (c.what == what && c.format == format) ++n;
        return n;
    }
    // Game times of the loads of one format.
    std::vector<float> LoadTimes(AdFormat format) const {
        // Times come out in call order. Loads made at 2 and 10 give {2, 10}, whatever other
        // formats were loaded in between.
        std::vector<float> t;
        for (const Call& c : calls)
            if (c.what == "load" && c.format == format) t.push_back(c.gameTime);
        return t;
    }
    Engine::AdInfo Info(AdFormat format, std::string placement = {}) const {
        return Engine::AdInfo{"unit", Engine::AdFormatName(format), "FakeNet", std::move(placement), 0.01};
    }
    Engine::Color bannerColor{};

private:
    void Record(const char* what, AdFormat format, const std::string& id, const std::string& placement = {}) {
        calls.push_back({what, format, id, placement, Engine::Time::time()});
    }
};

// Analytics and attribution that keep what they are given.
class RecordingAnalytics : public Engine::AnalyticsService, public Engine::AttributionService {
public:
    struct Event {
        std::string name;
        std::vector<Engine::AnalyticsParameter> parameters;
        // The engine frame of the call, which lets a test tell events of the same frame from those
        // logged later.
        int frame;
    };
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::vector<Engine::AdRevenueRecord> revenue;
    std::vector<std::string> attributionTokens;
    bool collection = false;
    double sessionTimeout = 0;

    void SetAnalyticsCollectionEnabled(bool e) override { collection = e; }
    void SetUserProperty(const std::string& n, const std::string& v) override {
        userProperties.emplace_back(n, v);
    }
    void SetSessionTimeoutDuration(double s) override { sessionTimeout = s; }
    using Engine::AnalyticsService::LogEvent;
    void LogEvent(const std::string& name, std::span<const Engine::AnalyticsParameter> p) override {
        // The span only views the caller's memory, so the parameters are copied into a vector that
        // outlives the call.
        events.push_back({name, {p.begin(), p.end()}, Engine::Time::frameCount()});
    }
    void TrackAdRevenue(const Engine::AdRevenueRecord& r) override { revenue.push_back(r); }
    void TrackEvent(const std::string& token,
                    const std::vector<std::pair<std::string, std::string>>&) override {
        // Only the token is kept; the parameters that come with it are dropped.
        attributionTokens.push_back(token);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& e : events) n.push_back(e.name);
        return n;
    }
    int CountOf(const std::string& name) const {
        int n = 0;
        // The comparison yields 0 or 1, so adding it counts the matches.
        for (auto& e : events) n += e.name == name;
        return n;
    }
};

class RecordingLinks : public Engine::LinkOpener {
public:
    std::vector<std::string> opened;
    std::vector<std::string> shared;
    bool OpenUrl(const std::string& url) override {
        // A refused address is not recorded, so the opened list shows what would really have left
        // the game. Shared text is not filtered this way.
        if (!IsWebAddress(url)) return false;
        opened.push_back(url);
        return true;
    }
    void ShareText(const std::string& text) override { shared.push_back(text); }
};

// Settings with the mediation service on and every limit out of the way.
inline API::Ads::AdsSetting TestSetting() {
    API::Ads::AdsSetting s;
    s.IsUseMediator = true;
    s.SDK_KEY_MEDIATOR = "k3y-never-logged";
    s.BANNER_ID_MEDIATOR = "banner-unit";
    s.FULL_ID_MEDIATOR = "inter-unit";
    s.REWARD_ID_MEDIATOR = "reward-unit";
    s.AOA_ID_MEDIATOR = "aoa-unit";
    s.IsUseAppOpenAd = true;
    s.IsShowBanner = true;
    s.BannerPosition = 7;
    s.MaxClickBanner = 3;
    s.TimeBetweenShowFull = 30;
    s.MaxClickFull = 10;
    s.MaxClickVideo = 10;
    return s;
}

class ServicesFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        Engine::OutsideServices::Reset();
        // The fakes are emptied here and not only built fresh with the fixture, because a test may
        // call TearDown and SetUp again within one body, as the store link test does for each of
        // its cases.
        ads.Clear();
        analytics = RecordingAnalytics{};
        links = RecordingLinks{};
        // The registry is given addresses of fixture members, so the Reset in TearDown has to run
        // before the fixture object is destroyed.
        Engine::OutsideServices::SetAds(&ads);
        Engine::OutsideServices::SetAnalytics(&analytics);
        // One object serves both interfaces, so revenue and attribution tokens end up beside the
        // logged events.
        Engine::OutsideServices::SetAttribution(&analytics);
        Engine::OutsideServices::SetLinks(&links);
    }
    void TearDown() override {
        // The engine goes down while the fakes are still registered, so a manager that calls a
        // service during its own shutdown still reaches them.
        TestSupport::EngineTest::TearDown();
        Engine::OutsideServices::Reset();
        Engine::Log::SetEnabled(true);
        Engine::WallClock::Reset();
    }

    // A manager made as the first scene makes it: inactive while its authored values go in.
    template <typename T, typename Fill>
    T* Make(const char* name, Fill fill) {
        Engine::GameObject* go = Engine::GameObject::Create(name, nullptr, false);
        T* m = go->AddComponent<T>();
        fill(*m);
        // Activation comes last so that the manager wakes up with the values from fill already in
        // place.
        go->SetActive(true);
        return m;
    }
    API::Ads::AdManager* MakeAds(API::Ads::AdsSetting setting = TestSetting(), bool autoLoadFull = true) {
        return Make<API::Ads::AdManager>("AdManager", [&](API::Ads::AdManager& m) {
            // Both platforms get the same setting, so the result does not depend on which of them
            // the manager picks.
            m.androidSetting = setting;
            m.iosSetting = setting;
            m.isAutoLoadFull = autoLoadFull;
        });
    }
    // The ad manager after the service reported initialisation.
    API::Ads::AdManager* MakeInitialisedAds(API::Ads::AdsSetting setting = TestSetting()) {
        API::Ads::AdManager* m = MakeAds(setting);
        // One frame passes before the report, giving the manager the chance to start and listen
        // for it.
        Frame();
        ads.CompleteInit();
        return m;
    }
    API::LogEvent::LogEventManager* MakeEvents() {
        return Make<API::LogEvent::LogEventManager>("LogEventManager", [](auto&) {});
    }
    API::RemoteConfig::RemoteConfigManager* MakeRemote(
        std::vector<API::RemoteConfig::RemoteConfigData> datas = {}) {
        return Make<API::RemoteConfig::RemoteConfigManager>(
            "RemoteConfigManager", [&](API::RemoteConfig::RemoteConfigManager& m) { m.RemoteDatas = datas; });
    }

    FakeAdNetwork ads;
    RecordingAnalytics analytics;
    RecordingLinks links;
};

}  // namespace ServicesTest

#include <filesystem>
#include <fstream>

#include "platform/outside/LocalRemoteConfig.h"

namespace ServicesTest {

// A folder of its own under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            // The process ID keeps test programs running side by side apart, and the shared
            // counter separates folders within one process: process 4021 would use
            // aisles-services-4021-0, then aisles-services-4021-1. create_directory returns false
            // if the folder already exists, in which case the loop tries the next number.
            path = base / ("aisles-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            if (std::filesystem::create_directory(path)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        // The overload taking an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        std::string p = (path / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Only builds the path; nothing is created on disk.
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;

private:
    static inline int counter = 0;
};

// A remote-configuration server holding `values` (each a JSON value text), answering at once.
inline std::unique_ptr<Engine::LocalRemoteConfig> MakeServer(const TempDir& dir,
                                                             const std::string& valuesJson,
                                                             double fetchDelay = 0.5) {
    Engine::LocalRemoteConfigSettings s;
    // The text is inserted unchecked: {"a":1} becomes {"values":{"a":1}}. The file name is fixed,
    // so a second server made in the same folder overwrites the first one's values.
    s.file = dir.Write("remote.json", "{\"values\":" + valuesJson + "}");
    // A fetch takes this delay, 0.5 unless the caller passes another; only the step delay is zero.
    s.fetchDelay = fetchDelay;
    s.stepDelay = 0;
    return std::make_unique<Engine::LocalRemoteConfig>(s);
}

}  // namespace ServicesTest
