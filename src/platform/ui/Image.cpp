/*
 * Turns an image's settings into one item of the render frame, and reports the sprite's native
 * size to layout. Drawing first drops what would be invisible, then fits the rectangle, picks the
 * corner radius, and adds either a textured or a plain item. Outline, blur, rotation and fill are
 * set on that item afterwards, so both kinds share them.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/SpriteAtlas.h"

namespace Engine::UI {

namespace {
Render::FillOrigin MapOrigin(FillMethod method, int origin) {
    switch (method) {
        case FillMethod::Horizontal:
            return origin == OriginHorizontal::Right ? Render::FillOrigin::Right : Render::FillOrigin::Left;
        case FillMethod::Vertical:
            return origin == OriginVertical::Top ? Render::FillOrigin::Top : Render::FillOrigin::Bottom;
        case FillMethod::Radial360:
            break;
    }
    // Only the radial method gets here; an origin outside the known values counts as bottom.
    switch (origin) {
        case Origin360::Right:
            return Render::FillOrigin::Right;
        case Origin360::Top:
            return Render::FillOrigin::Top;
        case Origin360::Left:
            return Render::FillOrigin::Left;
        default:
            return Render::FillOrigin::Bottom;
    }
}

Render::FillMethod MapMethod(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal:
            return Render::FillMethod::Horizontal;
        case FillMethod::Vertical:
            return Render::FillMethod::Vertical;
        case FillMethod::Radial360:
            break;
    }
    return Render::FillMethod::Radial360;
}
}  // namespace

void Image::SetSprite(const Sprite* s) {
    if (s == spriteRef) return;
    Vector2 before = spriteRef ? spriteRef->size : Vector2{};
    spriteRef = s;
    // Layout depends on the sprite only through its size, so swapping equal-sized sprites costs no
    // layout pass. No sprite counts as size zero.
    if ((s ? s->size : Vector2{}) != before) RectTransform::MarkLayoutDirty();
}

void Image::SetNativeSize() {
    if (!spriteRef) return;
    RectTransform* rt = rectTransform();
    // The anchors are brought together first, because the size delta equals the size only when
    // they coincide on both axes.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(spriteRef->size);
}

float Image::GetPreferredSize(int axis) const {
    if (!spriteRef) return 0;
    return axis == 0 ? spriteRef->size.x : spriteRef->size.y;
}

void Image::Draw(Render::RenderFrame& frame, const ScreenGeometry& g, float alpha) const {
    Color c = DrawColor();
    c.a *= alpha;
    if (c.a <= 0 || g.size.x <= 0 || g.size.y <= 0) return;
    if (type == ImageType::Filled && fillAmount <= 0) return;
    // The rectangle is taken without rotation, which is passed on separately below.
    Render::Rect r = g.AxisAligned();
    if (preserveAspect && spriteRef && spriteRef->size.x > 0 && spriteRef->size.y > 0) {
        float aspect = spriteRef->size.x / spriteRef->size.y;
        // The side that would overflow is shortened: a square sprite in a 200 by 100 rectangle is
        // drawn 100 by 100, centred.
        Vector2 fit = r.width / r.height > aspect ? Vector2{r.height * aspect, r.height}
                                                  : Vector2{r.width, r.width / aspect};
        r = Render::Rect::Centered(g.center, fit);
    }
    // Lengths in canvas units use the smaller of the two scales, so uneven scaling gives one
    // radius and one border width for both directions.
    float unit = std::min(g.scale.x, g.scale.y);
    float radius = 0;
    if (shape == ImageShape::Circle)
        radius = std::min(r.width, r.height) * 0.5f;
    else if (shape == ImageShape::RoundedRectangle)
        radius = cornerRadius * unit;
    Render::UiItem& q =
        spriteRef ? frame.AddImage(r, spriteRef->atlas ? spriteRef->atlas->texture() : 0, spriteRef->uv, c)
                  : frame.AddQuad(r, c, radius);
    // The image call takes no radius, so it is set here for sprites as well.
    q.cornerRadius = radius;
    q.borderWidth = borderWidth * unit;
    q.softness = softness * unit;
    q.rotation = g.rotation;
    if (type == ImageType::Filled) {
        q.fill = MapMethod(fillMethod);
        q.fillAmount = Mathf::Clamp01(fillAmount);
        q.fillOrigin = MapOrigin(fillMethod, fillOrigin);
        q.fillClockwise = fillClockwise;
    }
}

}  // namespace Engine::UI
