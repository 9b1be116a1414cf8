#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/audio/AudioDevice.h"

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

// A window front end (SDL2 + GLES); absent in headless builds and tests.
class Frontend {
public:
    virtual ~Frontend() = default;
    // Opens the window; false (with a message in `error`) when no display can be had.
    virtual bool Open(std::string& error) = 0;
    // Pumps device events into the engine; false once the window was closed.
    virtual bool PumpEvents() = 0;
    // Draws the frame and presents it; waits for vsync.
    virtual void DrawFrame() = 0;
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    virtual void Close() = 0;
    // The sound card; null to play without sound (the game falls back to a silent device).
    virtual std::unique_ptr<Engine::AudioDevice> CreateAudioDevice() { return nullptr; }
};
using FrontendFactory = std::function<std::unique_ptr<Frontend>()>;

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
