/*
 * Stores the screen size and safe-area insets that the front end reports. Each setter first clamps
 * its input, then compares it with the stored value, and raises the version only on a real change,
 * so repeating a call costs readers nothing.
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace Engine {

void Screen::SafeArea(float& x, float& y, float& w, float& h) {
    x = insets.left;
    y = insets.bottom;
    // With 720 x 1280 and insets of 80 at the top and 40 at the bottom, y is 40 and h is 1160.
    w = std::max(0.0f, static_cast<float>(screenWidth) - insets.left - insets.right);
    h = std::max(0.0f, static_cast<float>(screenHeight) - insets.top - insets.bottom);
}

void Screen::SetSize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == screenWidth && h == screenHeight) return;
    screenWidth = w;
    screenHeight = h;
    ++screenVersion;
}

void Screen::SetSafeAreaInsets(ScreenInsets value) {
    value.left = std::max(value.left, 0.0f);
    value.right = std::max(value.right, 0.0f);
    value.top = std::max(value.top, 0.0f);
    value.bottom = std::max(value.bottom, 0.0f);
    if (value == insets) return;
    insets = value;
    ++screenVersion;
}

void Screen::Reset() {
    SetSize(DefaultWidth, DefaultHeight);
    SetSafeAreaInsets({});
    isPresented = true;
}

}  // namespace Engine
