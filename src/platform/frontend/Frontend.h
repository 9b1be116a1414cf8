#pragma once
// The window side of a run (window, renderer, input devices, sound card). The app drives it; the
// SDL front end implements it. Headless runs and tests have none.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace Engine {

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
    virtual std::unique_ptr<AudioDevice> CreateAudioDevice() { return nullptr; }
};
using FrontendFactory = std::function<std::unique_ptr<Frontend>()>;

}  // namespace Engine
