/*
 * Ties a graphic to its object's rectangle: enabling registers it there, also as a layout element
 * if the subclass is one, and disabling undoes both. Either change marks layout dirty.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutUtility.h"

namespace Engine::UI {

RectTransform* Graphic::rectTransform() const {
    if (!rect) rect = RectTransform::Ensure(gameObject());
    return rect;
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::Awake() {
    rectTransform();
}

void Graphic::OnEnable() {
    rectTransform()->attachedGraphic = this;
    if (auto* e = dynamic_cast<ILayoutElement*>(this)) rect->AttachLayoutElement(e);
    RectTransform::MarkLayoutDirty();
}

void Graphic::OnDisable() {
    // Another graphic may have taken the slot since, so it is cleared only while it still points
    // here.
    if (rect && rect->attachedGraphic == this) rect->attachedGraphic = nullptr;
    if (auto* e = dynamic_cast<ILayoutElement*>(this); e && rect) rect->DetachLayoutElement(e);
    RectTransform::MarkLayoutDirty();
}

bool Graphic::HitTest(Vector2 screen) const {
    const RectTransform* rt = rectTransform();
    const Transform* t = transform();
    // The transform's own z leaves no depth offset from the object before the inverse is applied.
    Vector3 local = t->InverseTransformPoint({screen.x, screen.y, t->position().z});
    return rt->rect().Contains({local.x, local.y});
}

}  // namespace Engine::UI
