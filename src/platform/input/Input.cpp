/*
 * Keeps live device values and a per-frame view of the keys in one static State: setters write the
 * first at any time, and BeginFrame copies it into the second. Key queries read only the view, so
 * their answers hold still until the next input phase unless SetBlocked empties it; the pad and
 * virtual stick are read live when an axis is asked for. Public setters and queries of that State
 * first call EnsureInstalled, which hooks BeginFrame into the frame loop. Tuning values sit apart
 * in Settings, so an engine restart leaves them alone, while Reset restores their defaults.
 */
#include "platform/input/Input.h"

#include <array>
#include <cmath>
#include <memory>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace Engine {

namespace {
constexpr int kKeys = static_cast<int>(Key::Count);

constexpr std::string_view kNames[] = {"None",   "A",         "B",          "C",           "D",
                                       "E",      "F",         "G",          "H",           "I",
                                       "J",      "K",         "L",          "M",           "N",
                                       "O",      "P",         "Q",          "R",           "S",
                                       "T",      "U",         "V",          "W",           "X",
                                       "Y",      "Z",         "Alpha0",     "Alpha1",      "Alpha2",
                                       "Alpha3", "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
                                       "Alpha8", "Alpha9",    "Up",         "Down",        "Left",
                                       "Right",  "Space",     "Return",     "Escape",      "Backspace",
                                       "Tab",    "LeftShift", "RightShift", "LeftControl", "RightControl",
                                       "F1",     "F2",        "F3",         "F4",          "F5",
                                       "F6",     "F7",        "F8",         "F9",          "F10",
                                       "F11",    "F12"};
// The table is indexed by the enum's value. The assert checks the count but not the order, so a
// new key needs its name at the matching position.
static_assert(std::size(kNames) == kKeys, "a name for every key");

struct Settings {
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    float deadZone = 0.2f;
};

struct State {
    // Live device state, written by the front end at any time.
    std::array<bool, kKeys> held{};
    // Running totals instead of flags: a press and release between two frames leave held unchanged
    // but still move both counters. They are compared only for inequality, so wrapping around does
    // not matter.
    std::array<uint32_t, kKeys> presses{};
    std::array<uint32_t, kKeys> releases{};
    Vector2 pad;
    bool padConnected = true;
    Vector2 virtualStick;
    bool hasVirtualStick = false;
    // The frame's view, latched in the input phase.
    std::array<bool, kKeys> viewHeld{};
    std::array<bool, kKeys> viewDown{};
    std::array<bool, kKeys> viewUp{};
    std::array<uint32_t, kKeys> latchedPresses{};
    std::array<uint32_t, kKeys> latchedReleases{};
    float smoothed[2] = {0, 0};  // keyboard Horizontal, Vertical
    bool blocked = false;
};

State& S() {
    static State s;
    return s;
}
Settings& Config() {
    static Settings s;
    return s;
}
std::weak_ptr<int>& HookToken() {
    static std::weak_ptr<int> token;
    return token;
}

// The hook owns a token; Runtime::Reset drops the hook and so the token, which tells us the
// engine started afresh: input starts afresh with it and the phase is put back.
void EnsureInstalled() {
    // HookToken is only a weak reference; the shared one lives in the hook's lambda and dies with
    // it. Setters must call this before they write, because the wipe below would otherwise erase
    // the first key press.
    if (!HookToken().expired()) return;
    S() = State{};
    auto token = std::make_shared<int>(0);
    HookToken() = token;
    Runtime::Get().AddHook(FramePhase::Input, [token] { Input::BeginFrame(); });
}

// None and values outside the enum share slot 0. SetKeyState refuses to write that slot, so
// queries for such keys read false without a range check of their own.
int Index(Key key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeys ? i : 0;
}

bool ViewHeld(Key k) {
    return S().viewHeld[static_cast<size_t>(Index(k))];
}

// -1, 0 or 1 from the keys held in this frame's view.
float KeyboardRaw(int axis) {
    if (axis == 0)
        return (ViewHeld(Key::Right) || ViewHeld(Key::D) ? 1.0f : 0.0f) -
               (ViewHeld(Key::Left) || ViewHeld(Key::A) ? 1.0f : 0.0f);
    return (ViewHeld(Key::Up) || ViewHeld(Key::W) ? 1.0f : 0.0f) -
           (ViewHeld(Key::Down) || ViewHeld(Key::S) ? 1.0f : 0.0f);
}

// Scales the stick by its length and keeps its direction. With a dead zone of 0.2, a pad at (0.6,
// 0) gives (0.6 - 0.2) / (1 - 0.2) = 0.5, so (0.5, 0); a corner reading of (1, 1) is capped at
// length 1, about (0.71, 0.71).
Vector2 PadWithDeadZone() {
    const State& s = S();
    if (!s.padConnected) return {};
    float m = s.pad.magnitude();
    float dz = Config().deadZone;
    if (!(m > dz)) return {};
    // A dead zone of 1 would divide by zero here, so a stick beyond it counts as fully pushed.
    float scaled = dz < 1.0f ? std::min(1.0f, (m - dz) / (1.0f - dz)) : 1.0f;
    return s.pad * (scaled / m);
}

int AxisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second) Log::Error("Input axis {} is not set up", name);
    return -1;
}

float Larger(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

float ReadAxis(std::string_view name, bool raw) {
    EnsureInstalled();
    int axis = AxisIndex(name);
    if (axis < 0) return 0.0f;
    const State& s = S();
    if (s.blocked) return 0.0f;
    // One non-zero component is enough to take over both axes: with the virtual stick at (0, 1),
    // Horizontal reads 0 even while Right is held.
    if (s.hasVirtualStick && !(s.virtualStick == Vector2::zero()))
        return axis == 0 ? s.virtualStick.x : s.virtualStick.y;
    Vector2 pad = PadWithDeadZone();
    float keys = raw ? KeyboardRaw(axis) : s.smoothed[axis];
    return Larger(keys, axis == 0 ? pad.x : pad.y);
}
}  // namespace

// A second call within one frame would find the counters already latched, which clears the edges,
// and would advance the smoothing twice.
void Input::BeginFrame() {
    State& s = S();
    for (size_t k = 0; k < static_cast<size_t>(kKeys); ++k) {
        // A tap that starts and ends between two frames moves presses from 4 to 5, say, and
        // releases likewise, so the key reads down and up in the same frame though it is not held.
        s.viewDown[k] = s.presses[k] != s.latchedPresses[k];
        s.viewUp[k] = s.releases[k] != s.latchedReleases[k];
        s.viewHeld[k] = s.held[k];
        s.latchedPresses[k] = s.presses[k];
        s.latchedReleases[k] = s.releases[k];
        if (s.blocked) s.viewHeld[k] = s.viewDown[k] = s.viewUp[k] = false;
    }
    if (s.blocked) {
        // The smoothed axes rest, so steering starts from zero when the block lifts.
        s.smoothed[0] = s.smoothed[1] = 0.0f;
        return;
    }
    const Settings& c = Config();
    float dt = Time::unscaledDeltaTime();
    for (int axis = 0; axis < 2; ++axis) {
        float target = KeyboardRaw(axis);
        float& v = s.smoothed[axis];
        if (target != 0.0f) {
            // Opposite signs make the product negative. From 0.5 with the other direction held, a
            // 0.1 second frame at the default rate drops to 0 and ends at -0.3; without the snap
            // it would only reach 0.2.
            if (c.snap && v * target < 0.0f) v = 0.0f;
            v = Mathf::MoveTowards(v, target, c.sensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0.0f, c.gravity * dt);
        }
    }
}

void Input::SetKeyState(Key key, bool down) {
    EnsureInstalled();
    int i = Index(key);
    if (i == 0) return;
    State& s = S();
    auto k = static_cast<size_t>(i);
    // Repeated reports of the same state are ignored, so a key's auto-repeat adds no further
    // press.
    if (s.held[k] == down) return;
    s.held[k] = down;
    if (down)
        ++s.presses[k];
    else
        ++s.releases[k];
}

void Input::SetGamepadStick(float x, float y) {
    EnsureInstalled();
    S().pad = {std::isfinite(x) ? x : 0.0f, std::isfinite(y) ? y : 0.0f};
}

void Input::SetGamepadConnected(bool connected) {
    EnsureInstalled();
    S().padConnected = connected;
}

void Input::SetVirtualStick(Vector2 value) {
    EnsureInstalled();
    State& s = S();
    s.virtualStick = {std::isfinite(value.x) ? value.x : 0.0f, std::isfinite(value.y) ? value.y : 0.0f};
    s.hasVirtualStick = true;
}

void Input::ClearVirtualStick() {
    EnsureInstalled();
    S().virtualStick = {};
    S().hasVirtualStick = false;
}

bool Input::HasVirtualStick() {
    EnsureInstalled();
    return S().hasVirtualStick;
}

Vector2 Input::VirtualStick() {
    EnsureInstalled();
    return S().virtualStick;
}

float Input::GetAxis(std::string_view axisName) {
    return ReadAxis(axisName, false);
}
float Input::GetAxisRaw(std::string_view axisName) {
    return ReadAxis(axisName, true);
}

bool Input::GetKey(Key key) {
    EnsureInstalled();
    return ViewHeld(key);
}

bool Input::GetKeyDown(Key key) {
    EnsureInstalled();
    return S().viewDown[static_cast<size_t>(Index(key))];
}

bool Input::GetKeyUp(Key key) {
    EnsureInstalled();
    return S().viewUp[static_cast<size_t>(Index(key))];
}

bool Input::anyKey() {
    EnsureInstalled();
    for (size_t k = 1; k < static_cast<size_t>(kKeys); ++k)
        if (S().viewHeld[k]) return true;
    return false;
}

bool Input::anyKeyDown() {
    EnsureInstalled();
    for (size_t k = 1; k < static_cast<size_t>(kKeys); ++k)
        if (S().viewDown[k]) return true;
    return false;
}

// Lifting the block leaves the view empty until the next BeginFrame refills it from the live
// state.
void Input::SetBlocked(bool blocked) {
    EnsureInstalled();
    State& s = S();
    s.blocked = blocked;
    // This frame's view goes at once: code running later in the same frame reads nothing.
    if (blocked) {
        s.viewHeld.fill(false);
        s.viewDown.fill(false);
        s.viewUp.fill(false);
    }
}

bool Input::IsBlocked() {
    EnsureInstalled();
    return S().blocked;
}

void Input::SetGamepadDeadZone(float deadZone) {
    Config().deadZone = Mathf::Clamp(deadZone, 0.0f, 1.0f);
}

void Input::SetKeyboardSmoothing(float sensitivity, float gravity, bool snap) {
    Config().sensitivity = std::max(0.0f, sensitivity);
    Config().gravity = std::max(0.0f, gravity);
    Config().snap = snap;
}

std::string_view Input::KeyName(Key key) {
    return kNames[static_cast<size_t>(Index(key))];
}

Key Input::KeyFromName(std::string_view name) {
    for (int i = 1; i < kKeys; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
    return Key::None;
}

// Leaves the hook and its token in place, so BeginFrame is not installed a second time. Live and
// latched counters both return to 0, so no false edge follows.
void Input::Reset() {
    S() = State{};
    Config() = Settings{};
}

}  // namespace Engine
