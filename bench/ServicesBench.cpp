// Costs of the outside services during play: a frame with the three service managers running
// over the local stand-ins (banner up, nothing else happening), sending one analytics event, and
// one interstitial request that finds nothing ready and is answered on the next frame.
#include <benchmark/benchmark.h>

#include "platform/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/outside/OutsideServices.h"
#include "platform/store/PlayerPrefs.h"
#include "services/ServicesSetup.h"

using namespace Engine;

namespace {

// A fresh engine with the managers started and the remote fetch done; analytics in memory only.
struct Running {
    PrefsStore store = PrefsStore::OpenInMemory();
    API::ServiceManagers managers;
    double t = 0;
    Running() {
        ResetEngineSystems();
        Runtime::Get().Reset();
        InstallEngineSystems();
        PlayerPrefs::SetStore(&store);
        OutsideSettings s;
        s.analyticsFile = "";
        OutsideServices::Configure(s);
        Log::SetLevel("off");
        managers = API::CreateServiceManagers();
        for (int i = 0; i < 60 * 20; ++i) Tick();
        managers.ads->ShowBanner();
    }
    ~Running() {
        ResetEngineSystems();
        Runtime::Get().Reset();
        OutsideServices::Reset();
        PlayerPrefs::SetStore(nullptr);
        Log::SetEnabled(true);
        Log::SetLevel("info");
    }
    void Tick() {
        t += 1.0 / 60;
        Runtime::Get().Tick(1.0f / 60, t);
    }
};

void BM_FrameWithServicesRunning(benchmark::State& state) {
    Running run;
    for (auto _ : state) run.Tick();
}
BENCHMARK(BM_FrameWithServicesRunning);

void BM_AnalyticsEvent(benchmark::State& state) {
    Running run;
    auto* events = run.managers.logEvents.Get();
    int n = 0;
    for (auto _ : state) {
        events->OnCallShowRewardedVideoAds(true, "get_money");
        // Lines are written at the frame's end: include that every 64 events.
        if (++n % 64 == 0) run.Tick();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsEvent);

void BM_InterstitialRequestAnsweredNextFrame(benchmark::State& state) {
    Running run;
    auto* ads = run.managers.ads.Get();
    int answered = 0;
    for (auto _ : state) {
        ads->ResetShowFullTime();  // inside the cooldown: nothing is shown
        ads->ShowFull("show_full", [&answered] { ++answered; });
        run.Tick();
    }
    if (answered != static_cast<int>(state.iterations())) state.SkipWithError("a request went unanswered");
}
BENCHMARK(BM_InterstitialRequestAnsweredNextFrame);

}  // namespace
