/*
 * Computes a UI element's rectangle from its anchors, pivot and size delta, and keeps the
 * Transform's local position in step with it. Refresh caches the size and anchor reference, using
 * stamps to tell whether the settings or the parent's result moved. SyncPosition builds on it,
 * taking in moves made through the Transform and then writing the resulting place back. Setters
 * sync on both sides of a change, while screen queries sync the ancestors first, since world
 * positions depend on them.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Engine::UI {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform::RectTransform() {
    // Children that cached "no rectangle" for this object must look again.
    ++structureVersion;
}

RectTransform::~RectTransform() {
    // Children cache a pointer to their parent's rectangle; make them look it up again.
    ++structureVersion;
    MarkLayoutDirty();
}

// Keeps the pointer without owning it, so an element has to be detached before it is destroyed.
// Attaching the same one twice has no effect.
void RectTransform::AttachLayoutElement(ILayoutElement* e) {
    for (int i = 0; i < layoutCount; ++i)
        if (layoutElements[i] == e) return;
    // More than a handful of layout components on one object is not a layout anyone means.
    if (layoutCount < MaxLayoutElements) layoutElements[layoutCount++] = e;
    MarkLayoutDirty();
}

void RectTransform::DetachLayoutElement(ILayoutElement* e) {
    for (int i = 0; i < layoutCount; ++i) {
        if (layoutElements[i] != e) continue;
        // Closes the gap so the remaining elements keep their order and the used slots stay
        // contiguous.
        for (int j = i + 1; j < layoutCount; ++j) layoutElements[j - 1] = layoutElements[j];
        layoutElements[--layoutCount] = nullptr;
        MarkLayoutDirty();
        return;
    }
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

void RectTransform::Refresh() const {
    const Transform* t = transform();
    const Transform* p = t ? t->parent() : nullptr;
    if (p != cachedParent || seenStructure != structureVersion) {
        cachedParent = p;
        // Looks at the direct parent only: a plain object in between makes this element a root for
        // layout.
        cachedParentRect = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
        seenStructure = structureVersion;
        // Stamps of settings start at 1, so 0 never matches.
        seenSettings = 0;  // recompute
    }
    const RectTransform* parent = drivenByCanvas ? nullptr : cachedParentRect;
    uint64_t parentResult = 0;
    if (parent) {
        // The parent is brought up to date first, which recurses to the top of the chain; its
        // stamp then tells whether this element's cached result still holds.
        parent->Refresh();
        parentResult = parent->resultStamp;
    }
    if (seenSettings == settingsStamp && seenParentResult == parentResult) return;
    Vector2 parentMin, parentSize;
    if (parent) {
        parentSize = parent->cachedSize;
        parentMin = {-parent->pivotValue.x * parentSize.x, -parent->pivotValue.y * parentSize.y};
    }
    // For a parent 200 wide with pivot 0.5, parentMin.x is -100; anchors 0 and 1 land at -100 and
    // 100, and a size delta of -20 gives a width of 180. With pivot 0.5 the anchor reference is 0.
    Vector2 amin = parentMin + Vector2::Scale(parentSize, anchorMinValue);
    Vector2 amax = parentMin + Vector2::Scale(parentSize, anchorMaxValue);
    Vector2 size = (amax - amin) + sizeDeltaValue;
    cachedAnchorRef = amin + Vector2::Scale(amax - amin, pivotValue);
    // Children use only this size and pivot, so the stamp stays put when neither changed and their
    // caches remain valid. The zero test makes the first computation hand out a stamp.
    if (size != cachedSize || pivotValue != cachedPivot || resultStamp == 0) {
        cachedSize = size;
        cachedPivot = pivotValue;
        resultStamp = nextResultStamp++;
    }
    seenSettings = settingsStamp;
    seenParentResult = parentResult;
}

RectTransform* RectTransform::parentRect() const {
    Refresh();
    // Returned even for an element driven by its canvas, so callers that size against the parent
    // check that flag themselves.
    return cachedParentRect;
}

Rect RectTransform::rect() const {
    Refresh();
    return {-pivotValue.x * cachedSize.x, -pivotValue.y * cachedSize.y, cachedSize.x, cachedSize.y};
}

Vector2 RectTransform::size() const {
    Refresh();
    return cachedSize;
}

void RectTransform::SyncPosition() const {
    if (drivenByCanvas) return;
    Transform* t = transform();
    if (!t) return;
    Refresh();
    Vector3 lp = t->localPosition();
    // A local position differing from the last one written is a move made through the Transform,
    // and the difference goes into the anchored position: written 10, found 15, adds 5. Before the
    // first write there is nothing to compare with, so the Transform's x and y are overwritten.
    if (positionWritten && (lp.x != writtenLocal.x || lp.y != writtenLocal.y))
        anchoredPos += Vector2{lp.x, lp.y} - writtenLocal;
    Vector2 want = cachedAnchorRef + anchoredPos;
    if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
    writtenLocal = want;
    positionWritten = true;
}

void RectTransform::SyncChain() const {
    // Recursion reaches the topmost rectangle before any position is written, so parents are
    // settled ahead of their children.
    if (RectTransform* p = parentRect()) p->SyncChain();
    SyncPosition();
}

Vector2 RectTransform::anchoredPosition() const {
    SyncPosition();
    return anchoredPos;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Transform* t = transform();
    anchoredPos = v;
    // An element driven by its canvas only stores the value; its Transform is left alone.
    if (drivenByCanvas || !t) return;
    Refresh();
    // Overrides any move made through the Transform since the last sync.
    Vector3 lp = t->localPosition();
    Vector2 want = cachedAnchorRef + anchoredPos;
    if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
    writtenLocal = want;
    positionWritten = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Setting an equal value leaves the layout version alone, so it causes no layout pass. The
    // same guard opens the other anchor, pivot and size setters.
    if (v == anchorMinValue) return;
    SyncPosition();
    anchorMinValue = v;
    SettingsChanged();
    // Moves the Transform to where the new anchors put it. The anchored position and size delta
    // keep their values, so the element itself may move or change size.
    SyncPosition();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMaxValue) return;
    SyncPosition();
    anchorMaxValue = v;
    SettingsChanged();
    SyncPosition();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMinValue && max == anchorMaxValue) return;
    SyncPosition();
    anchorMinValue = min;
    anchorMaxValue = max;
    SettingsChanged();
    SyncPosition();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivotValue) return;
    SyncPosition();
    pivotValue = v;
    SettingsChanged();
    SyncPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDeltaValue) return;
    SyncPosition();
    sizeDeltaValue = v;
    SettingsChanged();
    SyncPosition();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDeltaValue, pivotValue);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDeltaValue, Vector2::one() - pivotValue);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Calling offsetMin() also syncs, so anchoredPos on the next line already includes moves made
    // through the Transform.
    Vector2 offset = v - offsetMin();
    // Shifting the pivot by this share keeps the opposite corner still. With size delta 100, pivot
    // 0.5 and position 0, moving the minimum from -50 to -30 gives size delta 80 and position 10,
    // and the maximum stays at 50.
    Vector2 pos = anchoredPos + Vector2::Scale(offset, Vector2::one() - pivotValue);
    SetSizeDelta(sizeDeltaValue - offset);
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    // The mirror case: the lower-left corner stays, so the pivot moves by its own share of the
    // growth.
    Vector2 pos = anchoredPos + Vector2::Scale(offset, pivotValue);
    SetSizeDelta(sizeDeltaValue + offset);
    SetAnchoredPosition(pos);
}

void RectTransform::Stretch(float left, float right, float top, float bottom) {
    SetAnchors({0, 0}, {1, 1});
    // The y axis points up, so the bottom inset belongs to the minimum corner, and the right and
    // top insets are negated to point inwards. In a parent 200 wide, left 10 and right 20 leave a
    // width of 170.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float newSize) {
    int a = static_cast<int>(axis);
    Vector2 parentSize;
    if (RectTransform* p = parentRect(); p && !drivenByCanvas) parentSize = p->size();
    Vector2 sd = sizeDeltaValue;
    // Solves size = anchor span + size delta for the delta: a parent of 200, anchors 0 and 1 and a
    // wanted size of 150 give -50. With equal anchors the delta is the size itself.
    At(sd, a) = newSize - At(parentSize, a) * (At(anchorMaxValue, a) - At(anchorMinValue, a));
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float newSize) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    float end = (edge == Edge::Top || edge == Edge::Right) ? 1.0f : 0.0f;
    Vector2 amin = anchorMinValue, amax = anchorMaxValue, sd = sizeDeltaValue;
    At(amin, a) = end;
    At(amax, a) = end;
    At(sd, a) = newSize;
    Vector2 pos = anchoredPosition();
    float pv = At(pivotValue, a);
    // Places the pivot so that the near edge sits at the inset. Right edge, inset 10, size 50,
    // pivot 0.5: -10 - 25 = -35, which puts the element's right side at -10. The other axis keeps
    // its values.
    At(pos, a) = end == 0 ? inset + newSize * pv : -inset - newSize * (1.0f - pv);
    SetAnchors(amin, amax);
    SetSizeDelta(sd);
    SetAnchoredPosition(pos);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    SyncChain();
    Rect r = rect();
    const Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.yMax(), 0});
    out[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t->TransformPoint({r.xMax(), r.y, 0});
}

ScreenGeometry RectTransform::Geometry() const {
    SyncChain();
    return GeometryInWalk();
}

ScreenGeometry RectTransform::GeometryInWalk() const {
    // Syncs this element alone, so the ancestors must already be in place.
    SyncPosition();
    Rect r = rect();
    const Transform* t = transform();
    ScreenGeometry g;
    // The middle of the rectangle, not the pivot, which may lie anywhere in it.
    Vector3 c = t->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    g.center = {c.x, c.y};
    Vector3 ls = t->lossyScale();
    // Mirrored elements have negative scale; sizes need the magnitude.
    g.scale = {std::fabs(ls.x), std::fabs(ls.y)};
    g.size = {std::max(r.width, 0.0f) * g.scale.x, std::max(r.height, 0.0f) * g.scale.y};
    Vector3 right = t->rotation() * Vector3::right();
    // The turn is read from where the local right axis points on screen; when it points straight
    // along z there is no angle to take, so 0 is used.
    g.rotation =
        (std::fabs(right.x) + std::fabs(right.y) > 1e-6f) ? std::atan2(right.y, right.x) * Mathf::Rad2Deg : 0;
    if (std::fabs(g.rotation) < 1e-4f) g.rotation = 0;
    return g;
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screen) const {
    SyncChain();
    const Transform* t = transform();
    // Uses the element's own depth, so the point starts in the plane through its pivot.
    Vector3 local = t->InverseTransformPoint({screen.x, screen.y, t->position().z});
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // Testing in local space makes the turn and scale of the element count.
    return rect().Contains(ScreenToLocalPoint(screen));
}

}  // namespace Engine::UI
