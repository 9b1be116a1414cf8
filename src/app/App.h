#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/frontend/Frontend.h"

namespace Aisles {

// What a finished run reports on its last stdout line.
struct RunSummary {
    double seconds = 0;
    long frames = 0;
    int map = 0;
    int coin = 0;
    int zonesBought = 0;
    int customersServed = 0;
    long wallMs = 0;
    std::string ToJson() const;
};

using Engine::Frontend;
using Engine::FrontendFactory;

// Parses the command line, runs the game and returns the exit code: 0 on success, 1 on a
// runtime failure (a failed scenario, an unusable save folder), 2 on a usage error.
int RunApp(int argc, char** argv, const FrontendFactory& frontend = {});

// The data folder a run uses: --data-dir, else the one next to the executable, else the source tree's.
std::string ResolveDataDir(const Options& options);

// Runs a configured game without a window, as the tests and the headless mode do.
class Game {
public:
    explicit Game(Options options);
    ~Game();
    // The device the game plays sound on; without one (headless) sound runs silently on frame time.
    void SetAudioDevice(std::unique_ptr<Engine::AudioDevice> device);
    // Opens the save folder and store, seeds randomness and builds the first scene.
    bool Start(std::string& error);
    // One frame of dt seconds; realTime is the clock at its start.
    void Tick(float dt, double realTime);
    // The quit path: quit notifications, final store commit.
    void Quit();
    RunSummary Summary() const;
    const Options& options() const { return opts; }
    long frames() const { return frameCount; }
    double gameSeconds() const;

private:
    Options opts;
    long frameCount = 0;
    bool started = false;
    bool quit = false;
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Aisles
