#pragma once
// The desktop front end: an SDL window with a GLES 3 renderer. Each frame it turns device events
// into engine input (pointers to the UI event system, keys and the game pad's stick to Input,
// focus to pause notifications, size to the Screen) and draws the scene and the UI. Mouse and touch both
// arrive as pointers (the mouse is pointer 0).
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/Frontend.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/SdlWindow.h"
#include "platform/render/WindowEvent.h"

namespace Engine {

class ImguiOverlay;

class SdlFrontend : public Frontend {
public:
    SdlFrontend();
    ~SdlFrontend() override;

    bool Open(std::string& error) override;
    bool PumpEvents() override;
    void DrawFrame() override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    void Close() override;
    // The sound card through SDL.
    std::unique_ptr<AudioDevice> CreateAudioDevice() override;

private:
    struct FrameTimes {
        long frames = 0;
        double interval = 0;    // seconds between presented frames, summed
        double simulation = 0;  // seconds from the end of event pumping to the start of drawing
        double scene = 0;       // seconds building the 3D draw list
        double ui = 0;          // seconds building the UI draw list
        double submit = 0;      // seconds issuing the GL calls (and the developer overlay)
        // Of those, the seconds this thread ran: a software rasteriser also waits for its own
        // threads inside GL calls, which the wall clock counts and the CPU does not.
        double submitCpu = 0;
        double present = 0;  // seconds in the buffer swap (the rasteriser finishing the frame)
        double worst = 0;
    };
    void HandleKey(const WindowEvent& e);
    void ReleaseKeys();
    static void Report(const char* what, const FrameTimes& t);

    Render::SdlWindow window;
    Render::GlRenderer renderer;
    Render::RenderFrame frame;
    std::vector<WindowEvent> events;
    std::vector<uint8_t> cancelled;
    std::unique_ptr<ImguiOverlay> overlay;
    bool open = false;
    int atlasRevision = 0;                                     // the sprite atlas revision last uploaded
    std::array<bool, static_cast<size_t>(Key::Count)> held{};  // keys down, as sent to Input
    int pads = 0;                                              // connected game pads

    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFrame, lastReport, pumped;
    double lastInterval = 0;
    FrameTimes period, run;
};

}  // namespace Engine
