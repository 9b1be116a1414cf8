#pragma once
// UI helpers: change a graphic's alpha keeping its colour, and move a rectangle's pivot without
// moving the rectangle on screen.
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

class CanvasUIExtension {
public:
    static void SetAlpha(Engine::UI::Graphic* graphic, float alpha);
    // Nothing for a null rectangle.
    static void SetPivot(Engine::UI::RectTransform* rectangle, Engine::Vector2 pivot);
};
