#pragma once
// What the window reports each frame, as plain values: the front end turns device events into
// these and the input layer reads them. Pointer positions are in drawable pixels with the origin
// at the bottom-left, the UI's space. The mouse is pointer 0 and reports like a finger: down,
// moves while the left button is held, up. Touch fingers are pointers 1, 2, ... while they are
// down (ids are reused after release).
#include <cstdint>

#include "platform/core/Math.h"

namespace Engine {

// The keys the game and its debug tools use.
// clang-format off
enum class KeyCode : uint8_t {
    Unknown,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Space, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    // Game controller buttons arrive as keys too.
    GamepadA, GamepadB, GamepadX, GamepadY, GamepadStart, GamepadBack,
    GamepadDpadLeft, GamepadDpadRight, GamepadDpadUp, GamepadDpadDown,
    Count
};
// clang-format on

const char* KeyCodeName(KeyCode key);

struct WindowEvent {
    enum class Type : uint8_t {
        Quit,
        FocusLost,
        FocusGained,
        Resized,  // width, height: the new drawable size in pixels
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,  // repeat is set for auto-repeats while held
        KeyUp,
        GamepadConnected,
        GamepadDisconnected,
        GamepadStick,  // stick: the left stick, -1..1 each axis, y up
    };
    Type type = Type::Quit;
    int pointerId = 0;
    Vector2 position;  // pixels, bottom-left origin
    KeyCode key = KeyCode::Unknown;
    bool repeat = false;
    int gamepadId = 0;
    Vector2 stick;
    int width = 0, height = 0;
};

}  // namespace Engine
