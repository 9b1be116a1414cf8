#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context (a desktop GL 3.3 core context is the
// fallback where no ES context can be had). It turns SDL's events into plain WindowEvents and
// knows nothing of the game.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/WindowEvent.h"

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace Engine::Render {

struct WindowConfig {
    std::string title = "Aisles";
    int width = 720;  // window size in screen coordinates
    int height = 1280;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // e.g. for screenshots without showing a window
    int msaaSamples = 4;  // 0 for none
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Creates the window and its GL context and makes it current; false with a log line on failure.
    bool Open(const WindowConfig& config);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    // Appends the events that arrived since the last call.
    void PollEvents(std::vector<WindowEvent>& out);
    void SwapBuffers();

    // The size of the GL drawable in pixels (what the renderer draws and pointers report in).
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    // Whether the context is OpenGL ES (else the desktop 3.3 core fallback).
    bool IsGles() const { return gles; }
    int MultisampleCount() const { return samples; }
    // The GL driver's renderer and version strings, read once the context is current.
    const std::string& GlRenderer() const { return glRenderer; }
    const std::string& GlVersion() const { return glVersion; }

private:
    int PointerFor(int64_t fingerId, bool allocate);
    void ReleasePointer(int64_t fingerId);
    Vector2 ToPixels(float windowX, float windowY) const;
    Vector2 FingerToPixels(float nx, float ny) const;
    void UpdateDrawableSize();
    void QuitSubsystems();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = true;
    bool controllersStarted = false;
    int samples = 0;
    bool mouseDown = false;
    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
    std::string glRenderer, glVersion;
    // Active touch fingers: SDL's finger id -> our pointer id (slot + 1).
    std::array<int64_t, 10> fingers{};
    std::array<bool, 10> fingerUsed{};
    std::array<Vector2, 11> lastPosition{};  // by pointer id: where a cancelled touch ends
    struct Pad {
        int32_t instanceId = -1;
        SDL_GameController* controller = nullptr;
        Vector2 stick;
    };
    std::vector<Pad> pads;
};

}  // namespace Engine::Render
