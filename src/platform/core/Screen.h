#pragma once
// The device screen as the game sees it: its size in pixels and the safe area (the part not
// covered by notches and rounded corners). The front end writes them; headless runs keep the
// portrait default of 720 x 1280 with no insets. UI canvases and cameras read them every frame,
// and the version tells them cheaply whether anything changed.
#include <cstdint>

#include "platform/core/Math.h"

namespace Engine {

// Values of Screen::sleepTimeout.
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;  // pixels
    constexpr bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;

    // How long the display may stay idle before it dims (SleepTimeout values); the front end
    // keeps the screen saver off while it is NeverSleep.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;

    static int width() { return screenWidth; }
    static int height() { return screenHeight; }
    static Vector2 size() { return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}; }
    // The safe area's insets from each edge, in pixels.
    static ScreenInsets safeAreaInsets() { return insets; }
    // The safe area as x, y (bottom-left corner) and width, height in pixels.
    static void SafeArea(float& x, float& y, float& w, float& h);
    // Bumped whenever the size or the safe area changes.
    static uint32_t version() { return screenVersion; }

    // Whether the frames are shown to anyone: false in headless runs. Work that only places things
    // on screen (labels following the world, the HUD keeping clear of a banner) is skipped while
    // it is false; nothing the game decides may depend on it.
    static bool presented() { return isPresented; }
    static void SetPresented(bool value) { isPresented = value; }

    // Front end: the drawable size and the device's insets. Sizes below 1 are taken as 1.
    static void SetSize(int w, int h);
    static void SetSafeAreaInsets(ScreenInsets value);
    // Back to the default size with no insets, presented (tests, engine reset).
    static void Reset();

private:
    static inline int screenWidth = DefaultWidth;
    static inline int screenHeight = DefaultHeight;
    static inline ScreenInsets insets;
    static inline uint32_t screenVersion = 1;
    static inline bool isPresented = true;
};

}  // namespace Engine
