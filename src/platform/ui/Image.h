#pragma once
// A picture on a canvas: a sprite from an atlas, or a plain shape (rectangle, rounded rectangle,
// circle) in its colour. Filled images show only part of themselves (progress bars and rings):
// fillAmount 0..1 of the shape, swept horizontally, vertically or round the centre.
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutUtility.h"

namespace Engine::UI {

struct Sprite;

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
// What is drawn without a sprite (and how a sprite's corners are rounded).
enum class ImageShape : uint8_t { Rectangle, RoundedRectangle, Circle };

// fillOrigin values per fill method.
namespace OriginHorizontal {
inline constexpr int Left = 0, Right = 1;
}
namespace OriginVertical {
inline constexpr int Bottom = 0, Top = 1;
}
namespace Origin360 {
inline constexpr int Bottom = 0, Right = 1, Top = 2, Left = 3;
}

class Image : public Graphic, public ILayoutElement {
public:
    // Read when drawn.
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0;       // RoundedRectangle, canvas units
    float borderWidth = 0;        // > 0 draws only an outline this wide (rings, frames)
    float softness = 0;           // edge blur in canvas units (drop shadows, glows)
    bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching

    const Sprite* sprite() const { return spriteRef; }
    void SetSprite(const Sprite* s);
    // Makes the rectangle the sprite's native size (nothing without a sprite).
    void SetNativeSize();

    void Draw(Render::RenderFrame& frame, const ScreenGeometry& g, float alpha) const override;

    // Preferred size: the sprite's native size.
    float GetMinSize(int axis) const override { return 0; }
    float GetPreferredSize(int axis) const override;

private:
    const Sprite* spriteRef = nullptr;
};

}  // namespace Engine::UI
