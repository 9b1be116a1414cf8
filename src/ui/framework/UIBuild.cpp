/*
 * Builds widgets in two steps: a child object with a placed rectangle is created under a parent,
 * then an image, sprite or text component is added to that rectangle's object. The returned
 * pointers let the caller adjust what the parameters don't cover.
 */
#include "ui/framework/UIBuild.h"

#include <string>

#include "platform/core/Transform.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/framework/GameSprites.h"

namespace UIBuild {

Engine::UI::RectTransform* Rect(std::string_view name, Engine::Transform* parent, Engine::Vector2 anchor,
                                Engine::Vector2 pos, Engine::Vector2 size) {
    Engine::GameObject* go = Engine::GameObject::Create(std::string(name), parent);
    Engine::UI::RectTransform* r = Engine::UI::RectTransform::Ensure(go);
    // Equal minimum and maximum anchors make the size delta the actual size, whatever the parent's
    // size.
    r->SetAnchors(anchor, anchor);
    // With the pivot on the anchor, offsets run from the matching edge: anchor {1, 0.5} and offset
    // {-10, 0} put the right edge 10 units inside the parent's.
    r->SetPivot(anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
}

Engine::UI::RectTransform* Stretch(std::string_view name, Engine::Transform* parent, float inset) {
    Engine::GameObject* go = Engine::GameObject::Create(std::string(name), parent);
    Engine::UI::RectTransform* r = Engine::UI::RectTransform::Ensure(go);
    // A negative inset grows the child past its parent: -7 on an 84-unit parent gives 98.
    r->Stretch(inset, inset, inset, inset);
    return r;
}

Engine::UI::Image* AddImage(Engine::UI::RectTransform* r, Engine::Color color, Engine::UI::ImageShape shape,
                            float corner) {
    auto* img = r->gameObject()->AddComponent<Engine::UI::Image>();
    img->color = color;
    img->shape = shape;
    img->cornerRadius = corner;
    return img;
}

Engine::UI::Image* AddSprite(Engine::UI::RectTransform* r, std::string_view sprite, Engine::Color color) {
    auto* img = r->gameObject()->AddComponent<Engine::UI::Image>();
    img->SetSprite(GameSprites::Atlas().Find(sprite));
    img->color = color;
    img->preserveAspect = true;
    return img;
}

Engine::UI::Text* AddText(Engine::UI::RectTransform* r, std::string_view text, float size,
                          Engine::Color color, float outline) {
    auto* t = r->gameObject()->AddComponent<Engine::UI::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->color = color;
    t->outlineWidth = outline;
    // Text lets pointer hits through to whatever lies beneath; images keep their own default
    // unless the caller changes it.
    t->raycastTarget = false;
    return t;
}

}  // namespace UIBuild
