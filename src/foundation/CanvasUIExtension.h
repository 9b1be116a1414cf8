#pragma once
// UI helpers: change a graphic's or a world sprite's alpha keeping its colour, and move a rectangle's pivot
// without moving the rectangle on screen.
#include "platform/core/Math.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

class CanvasUIExtension {
public:
    static void SetAlpha(Engine::UI::Graphic* graphic, float alpha);
    // A world sprite: the mesh's colour (below 1 it draws translucent).
    static void SetAlpha(Engine::MeshRenderer* sprite, float alpha);
    // Nothing for a null rectangle.
    static void SetPivot(Engine::UI::RectTransform* rectangle, Engine::Vector2 pivot);
};
