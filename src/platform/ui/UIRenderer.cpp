/*
 * Walks the canvas layers depth first and lets the graphics it reaches append themselves to the
 * frame. Layout has to run before the walk, because the walk reads geometry that layout may still
 * change. Opacity and clip travel down by value, so one branch cannot disturb its siblings.
 */
#include "platform/ui/UIRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutUtility.h"

namespace Engine::UI {

namespace {

bool HasArea(const Rect& r) {
    return r.width > 0 && r.height > 0;
}

// The overlap of two clips, where a zero-sized clip means "none".
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    // With no clip so far the mask itself becomes the clip. A mask without area still reports
    // false, which hides the subtree instead of leaving it unclipped.
    if (!HasArea(a)) {
        out = b;
        return HasArea(b);
    }
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    out = {x0, y0, x1 - x0, y1 - y0};
    return out.width > 0 && out.height > 0;
}

void DrawNode(Render::RenderFrame& frame, const RectTransform* rt, float alpha, const Rect& clip,
              bool layerRoot) {
    GameObject* go = rt->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!layerRoot && rt->canvas() && rt->canvas()->overrideSorting) return;  // drawn as its own layer
    rt->SyncPosition();
    if (CanvasGroup* g = rt->group()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (alpha <= 0.001f) return;
    if (Graphic* gr = rt->graphic()) {
        frame.SetClip(clip);
        gr->Draw(frame, rt->GeometryInWalk(), alpha);
    }
    Rect childClip = clip;
    // The node's own graphic was drawn with the incoming clip; the mask narrows it for the
    // children only. A clip over x 0 to 100 and a mask over 60 to 200 leave 60 to 100.
    if (rt->mask() && !Intersect(clip, rt->GeometryInWalk().AxisAligned(), childClip)) return;
    for (const Transform* c : rt->transform()->Children())
        if (auto* child = c->gameObject()->GetComponent<RectTransform>())
            DrawNode(frame, child, alpha, childClip, false);
}

}  // namespace

void UIRenderer::BuildUI(Render::RenderFrame& frame) {
    LayoutRebuilder::Update();
    for (Canvas* layer : Canvas::Layers()) DrawNode(frame, layer->rectTransform(), 1.0f, {}, true);
    frame.SetClip({});
}

}  // namespace Engine::UI
