/*
 * Small null-tolerant edits to colours and rectangles.
 */
#include "foundation/CanvasUIExtension.h"

void CanvasUIExtension::SetAlpha(Engine::UI::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

void CanvasUIExtension::SetAlpha(Engine::MeshRenderer* sprite, float alpha) {
    if (sprite) sprite->color.a = alpha;
}

void CanvasUIExtension::SetPivot(Engine::UI::RectTransform* rectangle, Engine::Vector2 pivot) {
    if (!rectangle) return;
    const Engine::Vector2 size = rectangle->size();
    const Engine::Vector2 old = rectangle->pivot();
    rectangle->SetPivot(pivot);
    const Engine::Vector2 at = rectangle->anchoredPosition();
    // Shifts the anchored position by the pivot's travel times the size: at width 100, going from
    // pivot 0.5 to 0 moves x by -50, so the left edge stays put.
    rectangle->SetAnchoredPosition({at.x - size.x * (old.x - pivot.x), at.y - size.y * (old.y - pivot.y)});
}
