/*
 * Turns a key code into a fixed name by using its numeric value as an index into a constant table,
 * so the names have to stay in the enum's order.
 */
#include "platform/render/WindowEvent.h"

#include <array>

namespace Engine {

const char* KeyCodeName(KeyCode key) {
    // clang-format off
    static constexpr std::array<const char*, static_cast<size_t>(KeyCode::Count)> names{
        "Unknown", "Left", "Right", "Up", "Down",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
        "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "Escape", "Space", "Return", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl", "RightControl",
        "GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadStart", "GamepadBack",
        "GamepadDpadLeft", "GamepadDpadRight", "GamepadDpadUp", "GamepadDpadDown"};
    // clang-format on
    size_t i = static_cast<size_t>(key);
    // Count and larger values fall past the table and give "Unknown". A key added to the enum
    // without a name here would leave the table's last slot null.
    return i < names.size() ? names[i] : "Unknown";
}

}  // namespace Engine
