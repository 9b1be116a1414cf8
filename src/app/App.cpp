#include "app/App.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/DeviceClock.h"
#include "app/FirstScene.h"
#include "app/RunRecorder.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "autoplay/AutoPlayer.h"
#include "characters/CharacterLook.h"
#include "platform/EngineSystems.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DevMode.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/outside/OutsideServices.h"
#include "state/map/MapFile.h"

namespace Aisles {

namespace fs = std::filesystem;

std::string RunSummary::ToJson() const {
    std::ostringstream s;
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.3f", seconds);
    s << "{\"seconds\":" << secs << ",\"frames\":" << frames << ",\"map\":" << map << ",\"coin\":" << coin
      << ",\"zonesBought\":" << zonesBought << ",\"customersServed\":" << customersServed
      << ",\"wallMs\":" << wallMs << "}";
    return s.str();
}

struct Game::State {
    FirstScene scene;
    std::unique_ptr<Engine::AudioDevice> audioDevice;
    std::unique_ptr<AutoPlayer> autoPlayer;
    // What the store said just before it closed; the summary of a finished run reads this.
    std::optional<RunSummary> atClose;
};

void Game::SetAudioDevice(std::unique_ptr<Engine::AudioDevice> device) {
    state->audioDevice = std::move(device);
}

Game::Game(Options options) : opts(std::move(options)), state(std::make_unique<State>()) {}

Game::~Game() {
    if (started && !quit) Quit();
    Engine::ResetEngineSystems();
    Engine::Runtime::Get().Reset();
    DeviceClock::UseSystem();
}

std::string ResolveDataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    // Shipped data sits next to the executable's build folder or in the source tree.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data"})
            if (fs::is_directory(p / "catalogue") || fs::is_directory(p / "maps")) return p.string();
    }
    // Not DataDir(): an earlier game in this process may have pointed it elsewhere.
    return Engine::Paths::DefaultDataDir();
}

bool Game::Start(std::string& error) {
    Engine::ResetEngineSystems();
    Engine::Runtime::Get().Reset();
    Engine::InstallEngineSystems();
    // Nobody sees a headless run's frames: labels and the banner's clearance are not laid out.
    Engine::Screen::SetPresented(!opts.headless);
    Engine::Log::SetLevel(opts.logLevel);
    std::string saveDir = opts.saveDir.empty() ? DefaultSaveDir() : opts.saveDir;
    // A save folder that cannot be made or written is the store's to report (it then plays on
    // without saving) and the analytics file's to warn about.
    Engine::Paths::SetSaveDir(saveDir);
    std::string dataDir = ResolveDataDir(opts);
    if (!fs::is_directory(dataDir)) {
        error = "data folder '" + dataDir + "' does not exist";
        return false;
    }
    Engine::Paths::SetDataDir(dataDir);
    Engine::Random::InitState(opts.seed);
    Engine::OutsideSettings outside;
    outside.headless = opts.headless;
    outside.remoteConfigFile = opts.remoteConfig;
    Engine::OutsideServices::Configure(outside);
    Engine::DevMode::SetEnabled(opts.dev);
    if (opts.headless && !opts.realTime)
        DeviceClock::FollowRunTime();
    else
        DeviceClock::UseSystem();
    if (!state->scene.Open(opts, std::move(state->audioDevice), error)) return false;
    if (opts.autoplay) {
        // The brain sets the stick in the input phase, so the player reads it the same frame.
        state->autoPlayer = std::make_unique<AutoPlayer>(opts.autoplayAdverts);
        Engine::Runtime::Get().AddHook(Engine::FramePhase::Input, [ap = state->autoPlayer.get()] {
            ap->Tick(Engine::Time::deltaTime());
        });
    }
    started = true;
    return true;
}

void Game::Tick(float dt, double realTime) {
    Engine::Runtime::Get().Tick(dt, realTime);
    ++frameCount;
}

void Game::Quit() {
    if (!started || quit) return;
    quit = true;
    Engine::Runtime::Get().Quit();
    state->atClose = Summary();
    state->scene.Close();
}

double Game::gameSeconds() const {
    return Engine::Time::timeAsDouble();
}

RunSummary Game::Summary() const {
    if (state->atClose) return *state->atClose;
    RunSummary s;
    s.seconds = Engine::Time::timeAsDouble();
    s.frames = frameCount;
    state->scene.FillSummary(s);
    return s;
}

namespace {
int RunHeadless(Game& game) {
    const Options& o = game.options();
    constexpr float dt = 1.0f / 60.0f;
    double target = o.seconds.value_or(60.0);
    long frames = static_cast<long>(std::llround(target * 60.0));
    double realTime = 0;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        realTime += dt;
        game.Tick(dt, realTime);
        if (o.realTime) std::this_thread::sleep_until(start + std::chrono::duration<double>(realTime));
    }
    return 0;
}

int RunWindowed(Game& game, Frontend& frontend) {
    const Options& o = game.options();
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    bool shotTaken = false;
    for (;;) {
        if (!frontend.PumpEvents()) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        double real = std::chrono::duration<double>(now - start).count();
        game.Tick(dt, real);
        frontend.DrawFrame();
        if (!shotTaken && o.screenshotAt && game.gameSeconds() >= *o.screenshotAt) {
            std::string err;
            if (!frontend.SaveScreenshot(o.screenshot, err)) Engine::Log::Error("Screenshot failed: {}", err);
            shotTaken = true;
        }
        if (o.seconds && game.gameSeconds() >= *o.seconds) break;
    }
    return 0;
}
}  // namespace

int RunApp(int argc, char** argv, const FrontendFactory& frontendFactory) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "aisles: " << parsed.error << "\n\n" << UsageText();
        return 2;
    }
    Options o = parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    // A scenario is read whole before anything starts: a mistake in it is a usage error.
    std::optional<Scenario> scenario;
    if (!o.scenario.empty()) {
        try {
            scenario = LoadScenario(o.scenario);
        } catch (const ScenarioError& e) {
            std::cerr << "aisles: " << e.what() << "\n";
            return 2;
        }
    }
    std::unique_ptr<Frontend> frontend;
    if (!o.headless) {
        if (!frontendFactory) {
            std::cerr << "aisles: this build has no window front end; run with --headless\n";
            return 2;
        }
        frontend = frontendFactory();
        // The window opens at the screen size set here; it reports its real drawable size back.
        Engine::Screen::SetSize(o.windowWidth, o.windowHeight);
        std::string err;
        if (!frontend->Open(err)) {
            std::cerr << "aisles: cannot open a window (" << err << "); run with --headless\n";
            return 1;
        }
        // Limbs and machines move only where someone sees them.
        CharacterLook::SetAnimated(true);
    }

    auto wallStart = std::chrono::steady_clock::now();
    auto wallMs = [&wallStart] {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - wallStart)
                                     .count());
    };
    auto writeReport = [&o](const RunRecorder& recorder, const RunSummary& s) {
        std::string err;
        if (o.report.empty() || recorder.Write(o.report, s, err)) return true;
        std::cerr << "aisles: report: " << err << "\n";
        return false;
    };

    if (scenario) {
        std::function<bool()> afterFrame;
        bool shotTaken = false;
        if (frontend)
            afterFrame = [&frontend, &o, &shotTaken] {
                if (!frontend->PumpEvents()) return false;
                frontend->DrawFrame();
                // A scenario in a window can be photographed too (game time of the game now running).
                if (!shotTaken && o.screenshotAt && Engine::Time::timeAsDouble() >= *o.screenshotAt) {
                    std::string err;
                    if (!frontend->SaveScreenshot(o.screenshot, err))
                        Engine::Log::Error("Screenshot failed: {}", err);
                    shotTaken = true;
                }
                return true;
            };
        ScenarioRunner runner(std::move(*scenario), o, afterFrame);
        ScenarioRunner::Outcome outcome = runner.Run();
        if (frontend) frontend->Close();
        RunSummary s = runner.Summary();
        s.wallMs = wallMs();
        if (outcome == ScenarioRunner::Outcome::Malformed) {
            std::cerr << "aisles: " << runner.Message() << "\n";
            return 2;
        }
        if (outcome == ScenarioRunner::Outcome::Failed)
            std::cerr << "aisles: scenario failed: " << runner.Message() << "\n";
        std::cout << s.ToJson() << std::endl;
        bool written = writeReport(runner.Recorder(), s);
        return outcome == ScenarioRunner::Outcome::Passed && written ? 0 : 1;
    }

    // Asking for a map this data folder has no file for is a usage error, told before anything
    // starts (a stored map index without its file falls back to map 0 instead).
    if (o.map) {
        const std::string file = Maps::MapFilePath(*o.map, ResolveDataDir(o));
        if (!fs::is_regular_file(file)) {
            std::cerr << "aisles: --map " << *o.map << ": there is no such map (no file " << file << ")\n";
            if (frontend) frontend->Close();
            return 2;
        }
    }
    Game game(o);
    if (frontend) game.SetAudioDevice(frontend->CreateAudioDevice());
    std::string error;
    if (!game.Start(error)) {
        std::cerr << "aisles: " << error << "\n";
        if (frontend) frontend->Close();
        return 1;
    }
    RunRecorder recorder;
    if (!o.report.empty()) recorder.Attach();
    int rc = frontend ? RunWindowed(game, *frontend) : RunHeadless(game);
    recorder.Detach();
    // Read before the quit closes the store.
    RunSummary s = game.Summary();
    game.Quit();
    if (frontend) frontend->Close();
    s.wallMs = wallMs();
    std::cout << s.ToJson() << std::endl;
    if (!writeReport(recorder, s) && rc == 0) rc = 1;
    return rc;
}

}  // namespace Aisles
