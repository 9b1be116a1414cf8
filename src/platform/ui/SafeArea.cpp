/*
 * Turns the safe rectangle into anchors on enabling and again whenever the screen version changes.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

void SafeArea::Update() {
    if (seenScreen != Screen::version()) Apply();
}

void SafeArea::Apply() {
    seenScreen = Screen::version();
    float x, y, w, h;
    Screen::SafeArea(x, y, w, h);
    Vector2 screen = Screen::size();
    RectTransform* rt = RectTransform::Ensure(gameObject());
    // Dividing by the screen size gives fractions: x 100 and w 1800 on a 2000-wide screen become
    // anchors 0.05 and 0.95.
    rt->SetAnchors({x / screen.x, y / screen.y}, {(x + w) / screen.x, (y + h) / screen.y});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace Engine::UI
