/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into the engine's own
 * window, pointer, key and gamepad events. Open tries several context types in turn and keeps the
 * first that works; Close undoes it, and the other public steps do nothing without a window.
 * PollEvents runs mouse and touch positions through the conversions to bottom-left pixel
 * coordinates, and keys and buttons through the lookup tables. Pointer id 0 is the mouse and touch
 * slots count from 1, with the last position of each kept so a press can be ended when the window
 * loses focus.
 */
#include "platform/render/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace Engine::Render {

namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode key;
};
// Keys other than letters and digits (those map by range below).
constexpr KeyMapping KeyTable[] = {
    {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},
    {SDLK_DOWN, KeyCode::Down},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_AC_BACK, KeyCode::Escape},  // a phone's back button
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
};

// Buttons map into the same KeyCode space as the keyboard, so both kinds of press leave PollEvents
// as KeyDown and KeyUp.
struct ButtonMapping {
    SDL_GameControllerButton sdl;
    KeyCode key;
};
constexpr ButtonMapping ButtonTable[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::GamepadA},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::GamepadB},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::GamepadX},
    {SDL_CONTROLLER_BUTTON_Y, KeyCode::GamepadY},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::GamepadStart},
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::GamepadBack},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::GamepadDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::GamepadDpadRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::GamepadDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::GamepadDpadDown},
};

// Letters and digits are mapped by their distance from the start of the range, so SDLK_c becomes
// KeyCode::A + 2. This needs the letters of KeyCode, and likewise its digits from Alpha0, to stay
// consecutive and in order. Other keys are searched for in KeyTable, and Unknown tells the caller
// to drop the event.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    for (const KeyMapping& m : KeyTable)
        if (m.sdl == k) return m.key;
    return KeyCode::Unknown;
}

KeyCode MapButton(uint8_t b) {
    for (const ButtonMapping& m : ButtonTable)
        if (m.sdl == b) return m.key;
    return KeyCode::Unknown;
}

// Scales a signed 16-bit axis to -1..1. The negative side reaches one step further than the
// positive, so -32768 / 32767 falls just below -1 and the clamp brings it back.
float AxisValue(int16_t v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

// glGetString can return null, for example with no current context, and a std::string must not be
// built from null.
std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

// Closes a window that is already open first, so Open can be called again to apply another config.
// On failure it returns false with no window and the video subsystem shut down again.
bool SdlWindow::Open(const WindowConfig& config) {
    Close();
    // Touches are reported as fingers only; the mouse as the mouse only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    // Controllers are optional: a failure is only logged, and the flag makes QuitSubsystems
    // release just what was started.
    controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersStarted) Log::Warn("No game controller support: {}", SDL_GetError());

    // High DPI lets the drawable have more pixels than the window has units, which is why the two
    // sizes are tracked separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;

    // GLES 3.0 first (what phones run); a desktop 3.3 core context takes the same shaders.
    // Multisampling smooths the edges of the 3D shapes; without it the context still works.
    struct Attempt {
        int profile, major, minor;
        bool gles;
        int samples;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, config.msaaSamples},
                    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, 0},
                    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, config.msaaSamples},
                    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, 0}};
    // Attempts come in pairs, with and without multisampling. When msaaSamples is 0 the odd
    // entries equal the ones before them, so only entries 0 and 2 are tried.
    for (size_t i = 0; i < std::size(attempts); ++i) {
        const Attempt& a = attempts[i];
        if (i % 2 == 1 && config.msaaSamples == 0) continue;  // the same as the attempt before
        // SDL reads these attributes when it creates the window and context, so they have to be
        // set before both. The reset keeps one attempt's values from carrying over into the next.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
        window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
        if (!window) {
            Log::Warn("Cannot create a window for GL{} {}.{}: {}", a.gles ? " ES" : "", a.major, a.minor,
                      SDL_GetError());
            continue;
        }
        context = SDL_GL_CreateContext(window);
        if (context) {
            gles = a.gles;
            samples = a.samples;
            break;
        }
        Log::Warn("No GL{} {}.{} context: {}", a.gles ? " ES" : "", a.major, a.minor, SDL_GetError());
        // The window was created for this attempt's attributes, so the next attempt needs a new
        // one. Clearing the pointer also lets the check after the loop tell that no attempt
        // succeeded.
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!window) {
        Log::Error("Cannot open a window with an OpenGL ES 3.0 or OpenGL 3.3 context");
        // Close returns early when there is no window, so the subsystems are released here
        // directly.
        QuitSubsystems();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // The swap interval applies to the current context, hence the MakeCurrent first. A refusal
    // matters only if vsync was asked for, and the window is still usable without it.
    if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync) {
        Log::Info("Vertical sync not available: {}", SDL_GetError());
    }
    glRenderer = GlString(GL_RENDERER);
    glVersion = GlString(GL_VERSION);
    UpdateDrawableSize();
    Log::Info("Window {}x{} (drawable {}x{}, {}x multisampling), {} on {}", windowWidth, windowHeight,
              drawableWidth, drawableHeight, samples, glVersion, glRenderer);
    return true;
}

// Does nothing when no window is open, so the destructor may follow an explicit Close. Controllers
// are closed while their subsystem still runs, the context goes before its window, and the
// subsystems go last.
void SdlWindow::Close() {
    if (!window) return;
    for (Pad& p : pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
    pads.clear();
    SDL_GL_DeleteContext(context);
    context = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    QuitSubsystems();
}

// SDL counts subsystem starts, so each successful start in Open is matched by one quit here. The
// flag is cleared so that the controller subsystem isn't released twice.
void SdlWindow::QuitSubsystems() {
    if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersStarted = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Window size is in the units of SDL's mouse positions, drawable size in real pixels; ToPixels
// needs both from the same moment.
void SdlWindow::UpdateDrawableSize() {
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
}

// Scales window units to drawable pixels and flips y, as SDL counts down from the top. With an
// 800x600 window and a 1600x1200 drawable, (100, 150) becomes (200, 1200 - 300) = (200, 900). A
// zero window size falls back to a scale of 1 instead of dividing by zero.
Vector2 SdlWindow::ToPixels(float wx, float wy) const {
    float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
    float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.0f;
    return {wx * sx, drawableHeight - wy * sy};
}

// SDL gives finger positions as fractions of the window, so only the drawable size is needed: ny =
// 0.25 on a 1200 pixel high drawable gives y = 900.
Vector2 SdlWindow::FingerToPixels(float nx, float ny) const {
    return {nx * drawableWidth, (1.0f - ny) * drawableHeight};
}

// Finds the pointer id of a finger, which is its slot index plus 1 because 0 is the mouse. All
// slots are searched for the finger before a free one is taken, so a known finger keeps its id.
// The lowest free slot wins: with fingers 1 and 2 down, lifting the first lets the next touch
// become 1 again.
int SdlWindow::PointerFor(int64_t fingerId, bool allocate) {
    for (size_t i = 0; i < fingers.size(); ++i)
        if (fingerUsed[i] && fingers[i] == fingerId) return static_cast<int>(i) + 1;
    if (!allocate) return -1;
    for (size_t i = 0; i < fingers.size(); ++i) {
        if (!fingerUsed[i]) {
            fingerUsed[i] = true;
            fingers[i] = fingerId;
            return static_cast<int>(i) + 1;
        }
    }
    return -1;  // more fingers than we track
}

void SdlWindow::ReleasePointer(int64_t fingerId) {
    for (size_t i = 0; i < fingers.size(); ++i)
        if (fingerUsed[i] && fingers[i] == fingerId) fingerUsed[i] = false;
}

// Drains SDL's queue and appends the results to out, leaving what it already holds. One SDL event
// may add none, one or several entries.
void SdlWindow::PollEvents(std::vector<WindowEvent>& out) {
    if (!window) return;
    // The reference points into out and is good only until the next push, so callers fill the
    // event in at once.
    auto push = [&out](WindowEvent::Type type) -> WindowEvent& {
        WindowEvent& e = out.emplace_back();
        e.type = type;
        return e;
    };
    // Losing the window ends every touch: nothing would report their release.
    auto cancelPointers = [&]() {
        if (mouseDown) {
            mouseDown = false;
            SDL_CaptureMouse(SDL_FALSE);
            WindowEvent& e = push(WindowEvent::Type::PointerUp);
            e.pointerId = 0;
            e.position = lastPosition[0];
        }
        for (size_t i = 0; i < fingers.size(); ++i) {
            if (fingerUsed[i]) {
                fingerUsed[i] = false;
                WindowEvent& e = push(WindowEvent::Type::PointerUp);
                e.pointerId = static_cast<int>(i) + 1;
                e.position = lastPosition[i + 1];
            }
        }
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                push(WindowEvent::Type::Quit);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // The releases go out before FocusLost, so a consumer sees each press end first.
                // Slots are freed here too, so a late finger-up for a cancelled touch finds no
                // slot and isn't reported twice.
                cancelPointers();
                push(WindowEvent::Type::FocusLost);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                push(WindowEvent::Type::FocusGained);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        cancelPointers();
                        push(WindowEvent::Type::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        push(WindowEvent::Type::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // Refreshed first, because the event carries drawable pixels rather than
                        // the window units SDL reports.
                        UpdateDrawableSize();
                        WindowEvent& e = push(WindowEvent::Type::Resized);
                        e.width = drawableWidth;
                        e.height = drawableHeight;
                        break;
                    }
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                mouseDown = true;
                SDL_CaptureMouse(SDL_TRUE);  // keep receiving the drag outside the window
                lastPosition[0] = ToPixels(float(ev.button.x), float(ev.button.y));
                push(WindowEvent::Type::PointerDown).position = lastPosition[0];
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only during a press, so hovering produces no events.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                lastPosition[0] = ToPixels(float(ev.motion.x), float(ev.motion.y));
                push(WindowEvent::Type::PointerMove).position = lastPosition[0];
                break;
            case SDL_MOUSEBUTTONUP:
                // Without a press on record, such as after a focus loss already ended it, the
                // release is dropped.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown)
                    break;
                mouseDown = false;
                SDL_CaptureMouse(SDL_FALSE);
                lastPosition[0] = ToPixels(float(ev.button.x), float(ev.button.y));
                push(WindowEvent::Type::PointerUp).position = lastPosition[0];
                break;
            case SDL_FINGERDOWN: {
                int id = PointerFor(ev.tfinger.fingerId, true);
                // All slots are taken. The finger's later moves and release look it up without
                // allocating, so they are dropped as well, even if a slot frees up meanwhile.
                if (id < 0) break;
                WindowEvent& e = push(WindowEvent::Type::PointerDown);
                e.pointerId = id;
                e.position = FingerToPixels(ev.tfinger.x, ev.tfinger.y);
                lastPosition[size_t(id)] = e.position;
                break;
            }
            case SDL_FINGERMOTION: {
                int id = PointerFor(ev.tfinger.fingerId, false);
                if (id < 0) break;
                WindowEvent& e = push(WindowEvent::Type::PointerMove);
                e.pointerId = id;
                e.position = FingerToPixels(ev.tfinger.x, ev.tfinger.y);
                lastPosition[size_t(id)] = e.position;
                break;
            }
            case SDL_FINGERUP: {
                int id = PointerFor(ev.tfinger.fingerId, false);
                if (id < 0) break;
                // The id was looked up beforehand, so the event below can still carry it after the
                // slot is free.
                ReleasePointer(ev.tfinger.fingerId);
                WindowEvent& e = push(WindowEvent::Type::PointerUp);
                e.pointerId = id;
                e.position = FingerToPixels(ev.tfinger.x, ev.tfinger.y);
                lastPosition[size_t(id)] = e.position;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode key = MapKey(ev.key.keysym.sym);
                if (key == KeyCode::Unknown) break;
                WindowEvent& e =
                    push(ev.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp);
                e.key = key;
                // A held key keeps sending KeyDown; this flag separates those from the first
                // press.
                e.repeat = ev.key.repeat != 0;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // For this event which is a device index, while removal, axis and button events
                // carry an instance id. The instance id is therefore fetched from the opened
                // controller and used as the key in pads.
                SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
                if (!c) {
                    Log::Warn("Cannot open game controller {}: {}", ev.cdevice.which, SDL_GetError());
                    break;
                }
                SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                bool known = std::any_of(pads.begin(), pads.end(),
                                         [&](const Pad& p) { return p.instanceId == instance; });
                if (known) {
                    // Opening the same controller again only adds a reference, so this close drops
                    // the extra one and the handle stored in pads stays open.
                    SDL_GameControllerClose(c);  // reported twice at start-up
                    break;
                }
                pads.push_back({instance, c, {}});
                const char* name = SDL_GameControllerName(c);
                Log::Info("Game controller connected: {}", name ? name : "unnamed");
                push(WindowEvent::Type::GamepadConnected).gamepadId = instance;
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = std::find_if(pads.begin(), pads.end(),
                                       [&](const Pad& p) { return p.instanceId == ev.cdevice.which; });
                // A controller that never made it into pads, for instance because it failed to
                // open, gets no disconnect event.
                if (it == pads.end()) break;
                SDL_GameControllerClose(it->controller);
                pads.erase(it);
                push(WindowEvent::Type::GamepadDisconnected).gamepadId = ev.cdevice.which;
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                if (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                    break;
                auto it = std::find_if(pads.begin(), pads.end(),
                                       [&](const Pad& p) { return p.instanceId == ev.caxis.which; });
                if (it == pads.end()) break;
                // SDL reports one axis at a time, so the pad remembers both and each event carries
                // the whole stick. With x already at 0.5, a y value of 32767 sends (0.5, -1).
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    it->stick.x = AxisValue(ev.caxis.value);
                else
                    it->stick.y = -AxisValue(ev.caxis.value);  // SDL's y points down
                WindowEvent& e = push(WindowEvent::Type::GamepadStick);
                e.gamepadId = it->instanceId;
                e.stick = it->stick;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                KeyCode key = MapButton(ev.cbutton.button);
                if (key == KeyCode::Unknown) break;
                WindowEvent& e = push(ev.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::Type::KeyDown
                                                                          : WindowEvent::Type::KeyUp);
                e.key = key;
                // The gamepad id shows which controller the press came from, since the event types
                // are shared with the keyboard.
                e.gamepadId = ev.cbutton.which;
                break;
            }
            default:
                break;
        }
    }
}

void SdlWindow::SwapBuffers() {
    if (window) SDL_GL_SwapWindow(window);
}

}  // namespace Engine::Render
