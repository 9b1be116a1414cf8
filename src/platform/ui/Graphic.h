#pragma once
// Base of everything a canvas draws (images, texts). A graphic draws its object's rectangle and
// is what pointers hit: the topmost enabled graphic with raycastTarget set under a pointer is
// where pointer events start.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

class Canvas;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplied into the colour when drawn; selectables use it for their state tint, so the
    // authored colour stays as it was.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Adds this graphic's items to the frame. `alpha` is the product of the canvas groups above.
    virtual void Draw(Render::RenderFrame& frame, const ScreenGeometry& g, float alpha) const = 0;
    // Whether a screen point hits it (its rectangle, rotation and scale included). Assumes the
    // ancestors' positions are in sync (raycast walks go parent first).
    virtual bool HitTest(Vector2 screen) const;

    // The colour it is drawn in before canvas-group alpha.
    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable RectTransform* rect = nullptr;
};

}  // namespace Engine::UI
