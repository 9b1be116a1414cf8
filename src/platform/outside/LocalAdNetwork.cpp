/*
 * Simulates an ad network: each advert unit, keyed by format and id, moves through a small state
 * machine driven by queued callbacks. A full-screen advert goes from Idle to Loading in StartLoad,
 * to Ready in FinishLoad, to Showing in Show, and back to Idle in Closed or on a failed display.
 * Banners stay Ready and earn repeated impressions while visible. The load, display and close
 * steps look their unit up again and compare its token, so an answer to an older request does
 * nothing. InitializeSdk, after a key is set, has to finish before loads are accepted.
 */
#include "platform/outside/LocalAdNetwork.h"

#include "platform/core/Log.h"
#include "platform/outside/OutsideDispatcher.h"

namespace Engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
    }
    return "UNKNOWN";
}

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
            return "Unspecified";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case AdErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case AdErrorCode::DisplayFailed:
            return "DisplayFailed";
        case AdErrorCode::SdkNotInitialized:
            return "SdkNotInitialized";
        case AdErrorCode::InvalidAdUnitId:
            return "InvalidAdUnitId";
    }
    return "Unspecified";
}

AdNetwork::FormatEvents& AdNetwork::EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return Banner;
        case AdFormat::Interstitial:
            return Interstitial;
        case AdFormat::Rewarded:
            return Rewarded;
        case AdFormat::AppOpen:
            return AppOpen;
    }
    return Interstitial;
}

LocalAdNetwork::LocalAdNetwork(AdNetworkSettings s, AdOverlay* o, RandomGenerator& r)
    : settings(std::move(s)), overlay(o), random(r) {
    configuration.countryCode = settings.countryCode;
}

LocalAdNetwork::~LocalAdNetwork() {
    // Queued answers capture this, so they are withdrawn before the members they use are
    // destroyed.
    OutsideDispatcher::Cancel(this);
}

void LocalAdNetwork::Post(double delay, std::function<void()> fn) {
    OutsideDispatcher::Post(this, delay, std::move(fn));
}

const AdFormatBehaviour& LocalAdNetwork::FormatSettings(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return settings.banner;
        case AdFormat::Interstitial:
            return settings.interstitial;
        case AdFormat::Rewarded:
            return settings.rewarded;
        case AdFormat::AppOpen:
            return settings.appOpen;
    }
    return settings.interstitial;
}

// True with probability rate. Rates at or beyond the ends skip the generator, so 0 and 1 are exact
// and leave the sequence of later draws unmoved.
bool LocalAdNetwork::Chance(float rate) {
    if (rate <= 0.0f) return false;
    if (rate >= 1.0f) return true;
    return random.Value01() < rate;
}

AdInfo LocalAdNetwork::DrawInfo(AdFormat format, const std::string& adUnitId) {
    const AdFormatBehaviour& b = FormatSettings(format);
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = AdFormatName(format);
    // settings.networks needs at least one name. The network is drawn before the revenue, and
    // swapping the two would change the results of a seeded run.
    info.networkName =
        settings.networks[static_cast<size_t>(random.Range(0, static_cast<int>(settings.networks.size())))];
    float t = random.Value01();
    // Linear between the two bounds: with 0.01, 0.05 and t = 0.25 the revenue is 0.02.
    info.revenue = b.revenueMin + (b.revenueMax - b.revenueMin) * static_cast<double>(t);
    return info;
}

void LocalAdNetwork::SetSdkKey(const std::string& key) {
    // The key belongs to the publisher's account: it is kept, never logged.
    hasKey = !key.empty();
}

// Without a key both flags stay unset, so a call after SetSdkKey can still succeed. A repeated
// call while initialising or afterwards is ignored, which keeps OnSdkInitialized to one
// notification.
void LocalAdNetwork::InitializeSdk() {
    if (initialized || initializing) return;
    if (!hasKey) {
        Log::Warn("Ad network: no account key was set; the network stays uninitialised");
        return;
    }
    initializing = true;
    Post(settings.initLatency, [this] {
        initializing = false;
        initialized = true;
        Log::Info("Ad network initialised (country {})", configuration.countryCode);
        OnSdkInitialized.Invoke(configuration);
    });
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, AdBannerPosition position) {
    if (!initialized) {
        Log::Warn("Ad network: banner '{}' created before initialisation; ignored", adUnitId);
        return;
    }
    if (adUnitId.empty()) {
        Post(0, [this] {
            Banner.OnAdLoadFailed.Invoke("", AdError{AdErrorCode::InvalidAdUnitId, "Empty ad unit id"});
        });
        return;
    }
    Key key{AdFormat::Banner, adUnitId};
    // A second call moves an existing banner and keeps its advert. From Idle, for example after a
    // failed load, it loads at once, and the new token makes the waiting retry drop out.
    Unit& unit = units[key];
    unit.created = true;
    unit.position = position;
    if (unit.state == State::Idle) StartLoad(key);
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    auto it = units.find({AdFormat::Banner, adUnitId});
    if (it == units.end() || !it->second.created) {
        Log::Warn("Ad network: no banner '{}' to colour", adUnitId);
        return;
    }
    it->second.background = color;
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    Key key{AdFormat::Banner, adUnitId};
    auto it = units.find(key);
    if (it == units.end() || !it->second.created) {
        Log::Warn("Ad network: no banner '{}' to show", adUnitId);
        return;
    }
    Unit& unit = it->second;
    // Showing a visible banner again would start a second chain of impressions beside the first.
    if (unit.visible) return;
    unit.visible = true;
    if (unit.state == State::Ready) ScheduleBannerImpression(key, 0);
}

// The advert stays Ready, so showing the banner again needs no new load.
void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = units.find({AdFormat::Banner, adUnitId});
    if (it == units.end() || !it->second.created) return;
    it->second.visible = false;
    ++it->second.refreshGeneration;  // stops the refresh impressions
}

std::optional<LocalAdNetwork::BannerView> LocalAdNetwork::BannerStateOf(const std::string& adUnitId) const {
    auto it = units.find({AdFormat::Banner, adUnitId});
    if (it == units.end() || !it->second.created) return std::nullopt;
    const Unit& u = it->second;
    return BannerView{u.state == State::Ready, u.visible, u.position, u.background};
}

// Several banners may be visible at once; the first in map order, the lowest id, is returned.
std::optional<LocalAdNetwork::ShownBanner> LocalAdNetwork::VisibleBanner() const {
    for (const auto& [key, u] : units)
        if (key.first == AdFormat::Banner && u.created && u.visible && u.state == State::Ready)
            return ShownBanner{key.second, BannerView{true, true, u.position, u.background}};
    return std::nullopt;
}

void LocalAdNetwork::ClickBanner(const std::string& adUnitId) {
    auto it = units.find({AdFormat::Banner, adUnitId});
    if (it == units.end() || !it->second.visible || it->second.state != State::Ready) return;
    AdInfo info = it->second.info;
    Post(0, [this, adUnitId, info] { Banner.OnAdClicked.Invoke(adUnitId, info); });
}

void LocalAdNetwork::ScheduleBannerImpression(const Key& key, double delay) {
    // The generation is taken when scheduling. After a hide and a quick show the banner is visible
    // again, but the old chain holds generation 0 against the unit's 1 and ends, leaving the new
    // chain alone.
    uint64_t generation = units[key].refreshGeneration;
    Post(delay, [this, key, generation] {
        auto it = units.find(key);
        if (it == units.end() || !it->second.visible || it->second.refreshGeneration != generation) return;
        // Each refresh is a fresh banner advert with an impression of its own.
        it->second.info = DrawInfo(AdFormat::Banner, key.second);
        AdInfo info = it->second.info;
        Banner.OnAdRevenuePaid.Invoke(key.second, info);
        // For a banner, length is the time between refreshes; zero or less ends the chain after
        // this impression.
        float every = settings.banner.length;
        if (every > 0) ScheduleBannerImpression(key, every);
    });
}

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    if (!initialized) {
        Post(0, [this, format, adUnitId] {
            EventsOf(format).OnAdLoadFailed.Invoke(
                adUnitId, AdError{AdErrorCode::SdkNotInitialized, "The ad network is not initialised"});
        });
        return;
    }
    if (adUnitId.empty()) {
        Post(0, [this, format] {
            EventsOf(format).OnAdLoadFailed.Invoke("",
                                                   AdError{AdErrorCode::InvalidAdUnitId, "Empty ad unit id"});
        });
        return;
    }
    Key key{format, adUnitId};
    // This makes an entry even for a banner that was not created, so a found entry does not prove
    // that a banner exists; the created flag does.
    Unit& unit = units[key];
    if (format == AdFormat::Banner && !unit.created) {
        Log::Warn("Ad network: no banner '{}' to load", adUnitId);
        return;
    }
    // One advert per unit: a load while one is loading, ready or on screen changes nothing.
    if (unit.state != State::Idle) return;
    StartLoad(key);
}

void LocalAdNetwork::StartLoad(const Key& key) {
    Unit& unit = units[key];
    unit.state = State::Loading;
    // A new token outdates what was queued for this unit before, such as a banner retry.
    unit.token = nextToken++;
    // The format's value is the index, so the four formats have to be numbered 0 to 3.
    ++loadsStarted[static_cast<int>(key.first)];
    const AdFormatBehaviour& b = FormatSettings(key.first);
    float latency = random.Range(b.latencyMin, b.latencyMax);
    uint64_t token = unit.token;
    Post(latency, [this, key, token] { FinishLoad(key, token); });
}

void LocalAdNetwork::FinishLoad(const Key& key, uint64_t token) {
    auto it = units.find(key);
    if (it == units.end() || it->second.token != token || it->second.state != State::Loading) return;
    Unit& unit = it->second;
    const AdFormatBehaviour& b = FormatSettings(key.first);
    FormatEvents& events = EventsOf(key.first);
    AdError error;
    // Failure is drawn first and fill second, with the settings in force now rather than at the
    // start of the load. With a failure rate of 0.1 and a fill rate of 0.9, 0.9 x 0.9 = 81% of
    // loads succeed.
    if (settings.failEverything || Chance(b.failureRate)) {
        error = {AdErrorCode::NetworkError, "Network error"};
    } else if (!Chance(b.fillRate)) {
        error = {AdErrorCode::NoFill, "No fill"};
    }
    if (error.code != AdErrorCode::Unspecified) {
        // Idle before the event, so a listener may call Load from inside it; in the Loading state
        // that call would be ignored.
        unit.state = State::Idle;
        events.OnAdLoadFailed.Invoke(key.second, error);
        // Banners refresh on their own, so a failed one tries again at the next refresh.
        if (key.first == AdFormat::Banner && b.length > 0) {
            uint64_t retryToken = unit.token;
            Post(b.length, [this, key, retryToken] {
                // A load started after this retry was queued has changed the token, and the retry
                // then gives way to it.
                auto u = units.find(key);
                if (u != units.end() && u->second.state == State::Idle && u->second.token == retryToken)
                    StartLoad(key);
            });
        }
        return;
    }
    unit.state = State::Ready;
    unit.info = DrawInfo(key.first, key.second);
    AdInfo info = unit.info;
    events.OnAdLoaded.Invoke(key.second, info);
    if (key.first == AdFormat::Banner) {
        auto again = units.find(key);
        if (again != units.end() && again->second.visible) ScheduleBannerImpression(key, 0);
    }
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
    auto it = units.find({format, adUnitId});
    return it != units.end() && it->second.state == State::Ready;
}

int LocalAdNetwork::LoadsStarted(AdFormat format) const {
    return loadsStarted[static_cast<int>(format)];
}

// Refusals are reported through OnAdDisplayFailed. Readiness is tested first, so showing the unit
// that is on screen again reports FullscreenAdNotReady, while a different Ready unit reports
// FullscreenAdAlreadyShowing.
void LocalAdNetwork::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    if (format == AdFormat::Banner) {
        ShowBanner(adUnitId);
        return;
    }
    Key key{format, adUnitId};
    auto it = units.find(key);
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = AdFormatName(format);
    info.placement = placement;
    auto fail = [&](AdErrorCode code, const char* message) {
        Post(0, [this, format, adUnitId, code, message, info] {
            EventsOf(format).OnAdDisplayFailed.Invoke(adUnitId, AdError{code, message}, info);
        });
    };
    if (it == units.end() || it->second.state != State::Ready) {
        fail(AdErrorCode::FullscreenAdNotReady, "No advert is ready");
        return;
    }
    if (showing) {
        fail(AdErrorCode::FullscreenAdAlreadyShowing, "Another advert is on screen");
        return;
    }
    Unit& unit = it->second;
    unit.state = State::Showing;
    unit.token = nextToken++;
    unit.info.placement = placement;
    // Claimed here rather than in Display, so a second Show made before the queue runs is refused.
    showing = key;
    uint64_t token = unit.token;
    Post(0, [this, key, token] { Display(key, token); });
}

void LocalAdNetwork::Display(const Key& key, uint64_t token) {
    auto it = units.find(key);
    if (it == units.end() || it->second.token != token || it->second.state != State::Showing) return;
    Unit& unit = it->second;
    const AdFormatBehaviour& b = FormatSettings(key.first);
    FormatEvents& events = EventsOf(key.first);
    AdInfo info = unit.info;
    // Without an overlay the display fails. The unit and the screen are both released before the
    // event, so a listener can load or show again from inside it.
    if (settings.failEverything || Chance(b.displayFailureRate) || !overlay) {
        unit.state = State::Idle;
        showing.reset();
        events.OnAdDisplayFailed.Invoke(
            key.second, AdError{AdErrorCode::DisplayFailed, "The advert could not be shown"}, info);
        return;
    }
    events.OnAdDisplayed.Invoke(key.second, info);
    events.OnAdRevenuePaid.Invoke(key.second, info);
    if (Chance(b.clickRate)) {
        // The click may be drawn later than the close: with length 30, an early close at 15 and a
        // click at 20, the unit is no longer Showing under this token and the click is dropped.
        float at = random.Range(0.0f, b.length);
        Post(at, [this, key, token] {
            auto u = units.find(key);
            if (u == units.end() || u->second.token != token || u->second.state != State::Showing) return;
            AdInfo clicked = u->second.info;
            EventsOf(key.first).OnAdClicked.Invoke(key.second, clicked);
        });
    }
    // A viewer who gives up closes the advert halfway, as its close button would.
    const bool early = Chance(b.closeEarlyRate);
    // An early close asks the overlay for half the time, which the overlay may report as
    // completed. Combining its answer with early holds the reward back: at length 30 it runs 15,
    // answers true, and Closed gets false.
    overlay->Show(key.first, early ? b.length * 0.5f : b.length, [this, key, token, early](bool completed) {
        // The overlay may answer from anywhere: the notifications still go through the queue.
        Post(0, [this, key, token, completed, early] { Closed(key, token, completed && !early); });
    });
}

// Replaces all the numbers of one format. The steps read them through FormatSettings as they run,
// so a load already waiting draws its failure and fill from the new ones.
void LocalAdNetwork::SetBehaviour(AdFormat format, const AdFormatBehaviour& behaviour) {
    switch (format) {
        case AdFormat::Banner:
            settings.banner = behaviour;
            break;
        case AdFormat::Interstitial:
            settings.interstitial = behaviour;
            break;
        case AdFormat::Rewarded:
            settings.rewarded = behaviour;
            break;
        case AdFormat::AppOpen:
            settings.appOpen = behaviour;
            break;
    }
}

void LocalAdNetwork::Closed(const Key& key, uint64_t token, bool completed) {
    auto it = units.find(key);
    // A second answer from the overlay stops here, because the first one left Showing; a show
    // therefore gives at most one reward.
    if (it == units.end() || it->second.token != token || it->second.state != State::Showing) return;
    Unit& unit = it->second;
    AdInfo info = unit.info;
    // Idle before the notifications, so a listener can load the next advert at once.
    unit.state = State::Idle;
    showing.reset();
    FormatEvents& events = EventsOf(key.first);
    // The reward comes before hidden, so a listener that resumes the game on hidden already knows
    // whether it was earned.
    if (key.first == AdFormat::Rewarded && completed)
        events.OnAdReceivedReward.Invoke(key.second, AdReward{}, info);
    events.OnAdHidden.Invoke(key.second, info);
}

AutoCloseAdOverlay::~AutoCloseAdOverlay() {
    OutsideDispatcher::Cancel(this);
}

// Displays nothing: it waits the given time and reports the advert as completed, whatever the
// format.
void AutoCloseAdOverlay::Show(AdFormat format, float seconds, std::function<void(bool completed)> onClosed) {
    OutsideDispatcher::Post(this, seconds, [onClosed = std::move(onClosed)] { onClosed(true); });
}

}  // namespace Engine
