#pragma once
// Keyboard, gamepad and virtual-stick input behind the engine's axis interface.
//
// The front end writes device state (SetKeyState, SetGamepadStick); game code reads a per-frame
// view of it. Key edges are latched once per frame in the input phase (after the fixed steps,
// before Update): a key pressed between two frames reads GetKeyDown true for exactly the next
// frame, even if it was let go again before that frame ran.
//
// Axes "Horizontal" and "Vertical":
//   - keyboard: arrows and WASD, smoothed like the mainstream engine's default keyboard axes:
//     the value moves toward the pressed direction at 3 units per second and back to 0 at
//     3 units per second when released, and snaps to 0 first when the direction reverses.
//     Smoothing runs on unscaled time, so menus at timeScale 0 still steer;
//   - gamepad left stick: radial dead zone of 0.2, the rest rescaled to 0..1, not smoothed;
//   - of keyboard and gamepad, the one with the larger magnitude wins per axis;
//   - the virtual stick (on-screen joystick, autoplayer, tests), when set and non-zero, replaces
//     both, unsmoothed; clearing it (or setting zero) hands the axes back at once.
// GetAxisRaw is the same without keyboard smoothing (-1, 0 or 1 from keys).
//
// While blocked (something covers the whole screen, a full-screen advert say) the game reads no
// input at all: axes are 0 and no key is held, pressed or released. Device state keeps being
// tracked, so a key still held when the block lifts reads held again, and presses made during
// the block are dropped rather than delivered late.
//
// The input phase joins the frame loop by itself on first use, and again after a Runtime::Reset;
// a reset also clears all input state, as the engine starts fresh. No SDL types appear here.
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace Engine {

// clang-format off
enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Up, Down, Left, Right,  // the arrow keys
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

class Input {
public:
    // Front end: device state.
    static void SetKeyState(Key key, bool down);
    static void SetGamepadStick(float x, float y);
    static void SetGamepadConnected(bool connected);  // a disconnected pad reads zero

    // Injection for the on-screen joystick, the autoplayer and tests.
    static void SetVirtualStick(Vector2 value);
    static void ClearVirtualStick();
    static bool HasVirtualStick();
    static Vector2 VirtualStick();

    // Game code: this frame's view.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKey();
    static bool anyKeyDown();

    // See the block note above; Reset lifts it.
    static void SetBlocked(bool blocked);
    static bool IsBlocked();

    // Dead zone of the gamepad stick (0..1).
    static void SetGamepadDeadZone(float deadZone);
    // Keyboard axis smoothing in units per second; snap on reversal.
    static void SetKeyboardSmoothing(float sensitivity, float gravity, bool snap);

    // Names as used by scenario files and the debug panel ("G", "Space", "Up", "F1").
    static std::string_view KeyName(Key key);
    static Key KeyFromName(std::string_view name);  // Key::None when unknown

    // Forgets all state (keys up, sticks centred, smoothing at rest).
    static void Reset();

    // The frame loop calls this once per frame in the input phase.
    static void BeginFrame();
};

}  // namespace Engine
