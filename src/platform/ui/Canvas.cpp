/*
 * Keeps canvases fitted to the screen and sorted into layers, and hooks canvases, groups and masks
 * into the RectTransform of their object. Enabling a component stores its pointer there and
 * disabling takes it away, so code walking the tree finds only enabled ones. Group changes also
 * raise a shared version number that buttons poll.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace Engine::UI {

RectTransform* Canvas::rectTransform() const {
    if (!rect) rect = RectTransform::Ensure(gameObject());
    return rect;
}

void Canvas::Awake() {
    rectTransform();
}

void Canvas::OnEnable() {
    enableSerial = nextSerial++;
    enabled.push_back(this);
    rectTransform()->attachedCanvas = this;
    FitToScreen();
}

void Canvas::OnDisable() {
    std::erase(enabled, this);
    // The pointer is cleared only if it is still this canvas, so another one attached since then
    // stays.
    if (rect && rect->attachedCanvas == this) rect->attachedCanvas = nullptr;
    if (rect && rect->drivenByCanvas) {
        rect->drivenByCanvas = false;
        rect->SettingsChanged();
    }
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    // The walk does not stop at the first canvas found; each one higher up replaces it, so the
    // topmost wins.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (rt && rt->canvas()) top = rt->canvas();
    }
    return const_cast<Canvas*>(top);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->isActiveAndEnabled()) return 1.0f;
    return scaler->ScaleFor(Screen::size());
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!isRootCanvas()) {
        if (rt->drivenByCanvas) {
            rt->drivenByCanvas = false;
            rt->SettingsChanged();
        }
        return;
    }
    if (!rt->drivenByCanvas) {
        rt->drivenByCanvas = true;
        rt->SettingsChanged();
    }
    float s = scaleFactor();
    Vector2 screen = Screen::size();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // A 1080x1920 screen at scale 1.5 gives a rectangle of 720x1280 units, centred at pixel (540,
    // 960).
    rt->SetSizeDelta(screen / s);
    Transform* t = transform();
    Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Quaternion::identity()) t->SetRotation(Quaternion::identity());
    // Dividing by the parent's scale makes the world scale come out as s: with s 1.5 under a
    // parent scaled by 2, the local scale is 0.75. An axis the parent has flattened to almost zero
    // is left undivided.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    Vector3 local{div(s, parentScale.x), div(s, parentScale.y), div(1.0f, parentScale.z)};
    if (t->localScale() != local) t->SetLocalScale(local);
}

const std::vector<Canvas*>& Canvas::Layers() {
    // The list is shared and rebuilt on each call, so a reference kept from an earlier call sees
    // the new contents.
    layers.clear();
    for (Canvas* c : enabled)
        if (c->DrawsOwnLayer()) layers.push_back(c);
    // Insertion sort: a handful of canvases, stable, no allocation.
    for (size_t i = 1; i < layers.size(); ++i) {
        Canvas* c = layers[i];
        size_t j = i;
        while (j > 0 && (layers[j - 1]->sortingOrder > c->sortingOrder ||
                         (layers[j - 1]->sortingOrder == c->sortingOrder &&
                          layers[j - 1]->enableSerial > c->enableSerial))) {
            layers[j] = layers[j - 1];
            --j;
        }
        layers[j] = c;
    }
    return layers;
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // With a 720x1280 reference, a 1440x1280 screen gives w = 1 and h = 0; a match of 0.5 blends
    // them to 0.5, a scale of about 1.41.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

void CanvasGroup::SetInteractable(bool v) {
    if (v == isInteractable) return;
    isInteractable = v;
    // Buttons compare this number each frame, so a change that did not raise it would leave their
    // tint stale.
    ++groupVersion;
}

void CanvasGroup::Awake() {
    // OnEnable and OnDisable use rect without a null test, so it has to be set here first.
    rect = RectTransform::Ensure(gameObject());
}

void CanvasGroup::OnEnable() {
    rect->attachedGroup = this;
    ++groupVersion;
}

void CanvasGroup::OnDisable() {
    if (rect->attachedGroup == this) rect->attachedGroup = nullptr;
    ++groupVersion;
}

void RectMask2D::Awake() {
    rect = RectTransform::Ensure(gameObject());
}

void RectMask2D::OnEnable() {
    rect->attachedMask = this;
}

void RectMask2D::OnDisable() {
    if (rect->attachedMask == this) rect->attachedMask = nullptr;
}

}  // namespace Engine::UI
