/*
 * Runs the game's window through SDL and GL: it opens the window and renderer, turns window events
 * into UI and key input, draws each frame and measures where the time goes. Each frame expects
 * PumpEvents, then the game's simulation, then DrawFrame, since the simulation time is the gap
 * between the two calls. DrawFrame fills one reused frame list from the scene and then the UI, and
 * SaveScreenshot renders that same list again. The open flag guards these calls and is set only
 * once window and renderer both work.
 */
#include "platform/frontend/SdlFrontend.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/DevMode.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/frontend/ImguiOverlay.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIRenderer.h"

namespace Engine {

namespace {

// The size asked for, shrunk to the desktop at the same proportions when it is taller.
void FitWindowToDesktop(Render::WindowConfig& config) {
    // SDL counts subsystem starts, so this start and the quit below balance out and leave the
    // window's own video start unaffected. If video cannot start, the size stays as asked and Open
    // reports the failure.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        int maxHeight = usable.h - 48;  // room for the title bar
        if (config.height > maxHeight && maxHeight > 320) {
            // The width is computed first because it needs the old height. On a desktop with 1040
            // usable rows, 720 x 1280 becomes 558 x 992.
            config.width = config.width * maxHeight / config.height;
            config.height = maxHeight;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Software renderers (llvmpipe under Xvfb, say) pay for every sample: measured at 720 x 1280 on
// llvmpipe, a frame takes 14 ms without multisampling, 33 ms with 2x and 35 ms with 4x.
bool IsSoftwareRenderer(const std::string& name) {
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("SwiftShader") != std::string::npos;
}

// The window's key codes as the input layer's keys; a game pad's d-pad steers like the arrows.
Key ToInputKey(KeyCode k) {
    int code = static_cast<int>(k);
    // The letters, digits and function keys are mapped by their offset from the first of each
    // range, so both enums must keep these ranges unbroken and in the same order.
    if (k >= KeyCode::A && k <= KeyCode::Z)
        return static_cast<Key>(static_cast<int>(Key::A) + code - static_cast<int>(KeyCode::A));
    if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + code - static_cast<int>(KeyCode::Alpha0));
    if (k >= KeyCode::F1 && k <= KeyCode::F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + code - static_cast<int>(KeyCode::F1));
    switch (k) {
        case KeyCode::Left:
        case KeyCode::GamepadDpadLeft:
            return Key::Left;
        case KeyCode::Right:
        case KeyCode::GamepadDpadRight:
            return Key::Right;
        case KeyCode::Up:
        case KeyCode::GamepadDpadUp:
            return Key::Up;
        case KeyCode::Down:
        case KeyCode::GamepadDpadDown:
            return Key::Down;
        case KeyCode::Space:
            return Key::Space;
        case KeyCode::Return:
            return Key::Return;
        case KeyCode::Escape:
            return Key::Escape;
        case KeyCode::Backspace:
            return Key::Backspace;
        case KeyCode::Tab:
            return Key::Tab;
        case KeyCode::LeftShift:
            return Key::LeftShift;
        case KeyCode::RightShift:
            return Key::RightShift;
        case KeyCode::LeftControl:
            return Key::LeftControl;
        case KeyCode::RightControl:
            return Key::RightControl;
        default:
            // HandleKey drops keys that map to None.
            return Key::None;
    }
}

}  // namespace

SdlFrontend::SdlFrontend() : overlay(std::make_unique<ImguiOverlay>()) {}

SdlFrontend::~SdlFrontend() {
    Close();
}

bool SdlFrontend::Open(std::string& error) {
    Render::WindowConfig config;
    config.width = Screen::width();  // the size the app asked for (--window)
    config.height = Screen::height();
    FitWindowToDesktop(config);
    if (!window.Open(config)) {
        error = SDL_GetError();
        // SDL may leave its error text empty, and the caller needs something to show.
        if (error.empty()) error = "no display";
        return false;
    }
    // The sample count is fixed when the window and its GL context are created, so changing it
    // means opening the window again.
    if (IsSoftwareRenderer(window.GlRenderer()) && window.MultisampleCount() > 0) {
        Log::Info("Software GL ({}): reopening without multisampling", window.GlRenderer());
        window.Close();
        config.msaaSamples = 0;
        if (!window.Open(config)) {
            error = SDL_GetError();
            return false;
        }
    }
    if (!renderer.Initialize(UI::Fonts(), window.IsGles())) {
        error = "the renderer could not start (shaders or buffers failed)";
        // The open flag is still false here, so Close would do nothing; the window has to be
        // closed directly.
        window.Close();
        return false;
    }
    UI::SpriteAtlas& atlas = UI::SpriteAtlas::Default();
    atlas.SetTexture(renderer.CreateTexture(atlas.image()));
    // Remembering the uploaded revision lets DrawFrame upload the atlas again only after it
    // changes.
    atlasRevision = atlas.revision();
    // The result is ignored on purpose of the flow: without the overlay the game still runs, and
    // the overlay's own calls then do nothing.
    overlay->Open(window.IsGles());
    // The drawable can differ from the size requested, through the fit to the desktop or a
    // high-density display.
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    open = true;
    lastFrame = lastReport = Clock::now();
    return true;
}

bool SdlFrontend::PumpEvents() {
    if (!open) return false;
    events.clear();
    window.PollEvents(events);
    // The window releases every pointer just before it reports a lost focus; those releases are
    // cancellations, not taps.
    cancelled.assign(events.size(), 0);
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].type != WindowEvent::Type::FocusLost) continue;
        // Walks back over the unbroken run of releases before the lost focus. For down, up, up,
        // focus lost, it marks the two ups and stops at the down.
        for (size_t j = i; j-- > 0 && events[j].type == WindowEvent::Type::PointerUp;) cancelled[j] = 1;
    }
    bool quit = false;
    UI::EventSystem& ui = UI::EventSystem::Current();
    for (size_t i = 0; i < events.size(); ++i) {
        const WindowEvent& e = events[i];
        // Events the overlay takes never reach the game, so a press on its window cannot also
        // press a button beneath it.
        if (overlay->WantsEvent(e)) continue;
        switch (e.type) {
            case WindowEvent::Type::Quit:
                quit = true;
                break;
            case WindowEvent::Type::FocusLost:
                Runtime::Get().Pause(true);
                break;
            case WindowEvent::Type::FocusGained:
                Runtime::Get().Pause(false);
                break;
            case WindowEvent::Type::Resized:
                Screen::SetSize(e.width, e.height);
                break;
            case WindowEvent::Type::PointerDown:
                ui.QueuePointerDown(e.pointerId, e.position);
                break;
            case WindowEvent::Type::PointerMove:
                ui.QueuePointerMove(e.pointerId, e.position);
                break;
            case WindowEvent::Type::PointerUp:
                if (cancelled[i])
                    ui.QueuePointerCancel(e.pointerId);
                else
                    ui.QueuePointerUp(e.pointerId, e.position);
                break;
            case WindowEvent::Type::KeyDown:
            case WindowEvent::Type::KeyUp:
                HandleKey(e);
                break;
            default:
                break;
        }
    }
    // The drawable size in pixels has the last word over the size in a resize event. Setting an
    // unchanged size does not raise the screen version.
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    pumped = Clock::now();
    // The game asks for a display that never dims during play.
    const bool keepAwake = Screen::sleepTimeout == SleepTimeout::NeverSleep;
    // Compares the wish with SDL's present state, so SDL is called only when the setting has to
    // change.
    if (keepAwake != (SDL_IsScreenSaverEnabled() == SDL_FALSE)) {
        if (keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    return !quit;
}

void SdlFrontend::HandleKey(const WindowEvent& e) {
    bool down = e.type == WindowEvent::Type::KeyDown;
    // The developer overlay is for --dev runs; a player's F1 does nothing.
    if (down && !e.repeat && e.key == KeyCode::F1 && DevMode::Enabled()) overlay->Toggle();
    Key key = ToInputKey(e.key);
    // Auto-repeat is dropped so that a held key counts as one press. Releases always pass, or the
    // key would stay down.
    if (key == Key::None || (down && e.repeat)) return;
    held[static_cast<size_t>(key)] = down;
    Input::SetKeyState(key, down);
}

void SdlFrontend::ReleaseKeys() {
    // Keys let go while another window had the focus never report their release.
    for (size_t i = 0; i < held.size(); ++i) {
        if (!held[i]) continue;
        held[i] = false;
        Input::SetKeyState(static_cast<Key>(i), false);
    }
}

namespace {
// CPU seconds the calling thread has run; 0 where the platform cannot say.
double ThreadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
    return 0;
}
}  // namespace

// Takes a clock reading after each stage, so every span starts where the previous one ended. The
// scene is built before the UI into the same list, and the overlay is drawn last, on top of both.
void SdlFrontend::DrawFrame() {
    if (!open) return;
    // The game's frame runs between the event pump and this call, so that span is the simulation.
    Clock::time_point start = Clock::now();
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    int w = window.DrawableWidth(), h = window.DrawableHeight();
    // Sprites painted after the upload (product icons) reach the GPU on the next frame.
    if (UI::SpriteAtlas& atlas = UI::SpriteAtlas::Default(); atlas.revision() != atlasRevision) {
        // Has to come before the render call, which would otherwise draw new sprites from the old
        // texture.
        renderer.UpdateTexture(atlas.texture(), atlas.image());
        atlasRevision = atlas.revision();
    }
    SceneRenderer::BuildFrame(frame, static_cast<float>(w), static_cast<float>(h));
    Clock::time_point sceneBuilt = Clock::now();
    UI::UIRenderer::BuildUI(frame);
    Clock::time_point uiBuilt = Clock::now();
    const double cpuBefore = ThreadCpuSeconds();
    renderer.Render(frame, w, h);
    // Passes the previous frame's interval, since this frame's length is known only after the
    // swap.
    overlay->Draw(w, h, lastInterval);
    // CPU time actually used by this thread. When it is far below the submit span, the thread was
    // mostly waiting.
    const double submitCpu = ThreadCpuSeconds() - cpuBefore;
    Clock::time_point submitted = Clock::now();
    window.SwapBuffers();

    Clock::time_point now = Clock::now();
    // Measured from swap to swap, so it includes the simulation and the wait for vsync, not just
    // the drawing.
    double interval = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    lastInterval = interval;
    // Adds the same figures to both totals: period is cleared after each report, while run keeps
    // growing until Close.
    for (FrameTimes* t : {&period, &run}) {
        ++t->frames;
        t->interval += interval;
        t->simulation += seconds(pumped, start);
        t->scene += seconds(start, sceneBuilt);
        t->ui += seconds(sceneBuilt, uiBuilt);
        t->submit += seconds(uiBuilt, submitted);
        t->submitCpu += submitCpu;
        t->present += seconds(submitted, now);
        t->worst = std::max(t->worst, interval);
    }
    // Checked once per frame, so a period runs slightly over 10 s, by up to the length of its last
    // frame.
    if (now - lastReport > std::chrono::seconds(10)) {
        Report("Last 10 s", period);
        period = {};
        lastReport = now;
    }
}

void SdlFrontend::Report(const char* what, const FrameTimes& t) {
    // Guards the divisions below, for example when the window closes before a frame was drawn.
    if (t.frames == 0) return;
    const double n = static_cast<double>(t.frames);
    // 600 frames over 10 s give 0.01667 s, logged as 16.67 ms and 60 fps.
    const double avg = t.interval / n;
    Log::Info(
        "{}: {} frames, {:.2f} ms a frame ({:.0f} fps), slowest {:.1f} ms; CPU per frame: simulation {:.2f} "
        "ms, "
        "scene list {:.2f} ms, UI list {:.2f} ms, GL submit {:.2f} ms ({:.2f} ms running), present {:.2f} ms",
        what, t.frames, avg * 1000.0, avg > 0 ? 1.0 / avg : 0.0, t.worst * 1000.0, t.simulation / n * 1000.0,
        t.scene / n * 1000.0, t.ui / n * 1000.0, t.submit / n * 1000.0, t.submitCpu / n * 1000.0,
        t.present / n * 1000.0);
}

bool SdlFrontend::SaveScreenshot(const std::string& path, std::string& error) {
    if (!open) {
        error = "no window";
        return false;
    }
    // Draw the last frame again into the back buffer and read it before anything is shown.
    int w = window.DrawableWidth(), h = window.DrawableHeight();
    // The back buffer's content is undefined after a swap, so it has to be drawn again before
    // reading. Only the game's list is rendered, which keeps the overlay out of the picture.
    renderer.Render(frame, w, h);
    Render::Image shot;
    if (!renderer.ReadPixels(shot)) {
        error = "the frame could not be read back";
        return false;
    }
    if (!Render::WritePng(path, shot)) {
        error = "cannot write " + path;
        return false;
    }
    Log::Info("Screenshot saved to {}", path);
    return true;
}

std::unique_ptr<AudioDevice> SdlFrontend::CreateAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

void SdlFrontend::Close() {
    // Makes a second call harmless, such as the destructor's after an explicit Close.
    if (!open) return;
    open = false;
    Report("Whole run", run);
    // The overlay and the renderer release GL objects, so both must go while the window's context
    // still exists.
    overlay->Close();
    renderer.Shutdown();
    window.Close();
}

}  // namespace Engine
