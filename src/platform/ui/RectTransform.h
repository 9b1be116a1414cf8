#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle.
//
// Anchors (anchorMin, anchorMax) are points in the parent's rectangle, 0..1 on each axis; equal
// anchors pin the element to a point, different ones stretch it with the parent. The element's
// size is the anchors' span plus sizeDelta; its pivot (0..1 in its own rectangle) sits at
// anchoredPosition from the point the pivot picks between the anchors. Units are canvas units:
// screen pixels divided by the canvas's scale factor.
//
// The object's Transform carries the result: its local position is the pivot's place relative
// to the parent's pivot, so for screen-overlay canvases world positions are screen pixels and the
// Transform's rotation and scale apply to drawing and hit testing. Moving the Transform (tweens,
// shakes, "follow this screen point") moves the anchored position with it.
//
// Sizes are computed lazily and cached; any change of an anchor, pivot or size anywhere bumps a
// layout version that invalidates the caches and tells the canvases to lay out again. Position
// changes alone do not.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"

namespace Engine {
class Transform;
}

namespace Engine::UI {

using Render::Rect;

class Graphic;
class CanvasGroup;
class RectMask2D;
class Canvas;
class ILayoutElement;

enum class Axis : int { Horizontal = 0, Vertical = 1 };
enum class Edge : int { Left, Right, Top, Bottom };

// Where an element ends up on screen: the centre of its rectangle, its size and turn.
struct ScreenGeometry {
    Vector2 center;
    Vector2 size;        // pixels, scale applied
    Vector2 scale;       // canvas units to pixels on each axis
    float rotation = 0;  // degrees counter-clockwise
    Rect AxisAligned() const { return Rect::Centered(center, size); }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMinValue; }
    Vector2 anchorMax() const { return anchorMaxValue; }
    Vector2 pivot() const { return pivotValue; }
    Vector2 sizeDelta() const { return sizeDeltaValue; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // The corners' offsets from their anchors (lower-left and upper-right).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Anchors (0,0)-(1,1) with the given insets from the parent's edges.
    void Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);

    // The rectangle in its own space, relative to the pivot (x, y: lower-left corner).
    Rect rect() const;
    Vector2 size() const;
    // Makes the size along `axis` `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the element to one parent edge at `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // World (screen pixels for overlay canvases) corners: lower-left, upper-left, upper-right,
    // lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    ScreenGeometry Geometry() const;
    // A screen point in this element's own space (relative to its pivot, canvas units).
    Vector2 ScreenToLocalPoint(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The parent's rectangle transform (null at a hierarchy's UI root).
    RectTransform* parentRect() const;

    // Brings the Transform's local position in line with the anchored position (and takes in
    // moves made through the Transform). Drawing walks call it parent first; cheap when nothing
    // moved. SyncChain does the same for every ancestor first, for queries from anywhere.
    void SyncPosition() const;
    void SyncChain() const;
    // Geometry without syncing the ancestors (for walks that already did).
    ScreenGeometry GeometryInWalk() const;

    RectTransform();
    ~RectTransform() override;

    // What is on this object, kept up to date by those components as they are enabled.
    Graphic* graphic() const { return attachedGraphic; }
    CanvasGroup* group() const { return attachedGroup; }
    RectMask2D* mask() const { return attachedMask; }
    Canvas* canvas() const { return attachedCanvas; }
    // The enabled layout elements on this object (texts, images, groups, layout elements).
    int layoutElementCount() const { return layoutCount; }
    ILayoutElement* layoutElement(int i) const { return layoutElements[i]; }
    void AttachLayoutElement(ILayoutElement* e);
    void DetachLayoutElement(ILayoutElement* e);

    static uint64_t LayoutVersion() { return layoutVersion; }
    static void MarkLayoutDirty() { ++layoutVersion; }

    // The rectangle transform on `go`, added when missing.
    static RectTransform* Ensure(GameObject* go);

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class RectMask2D;
    friend class Canvas;
    void Refresh() const;
    Vector2 AnchorReference(Vector2 parentMin, Vector2 parentSize) const;

    Vector2 anchorMinValue{0.5f, 0.5f};
    Vector2 anchorMaxValue{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 sizeDeltaValue{100, 100};
    mutable Vector2 anchoredPos;

    // Cache of the layout: valid while this element's settings, its parent and the parent's
    // result are what they were when it was computed. Changing one element only makes its
    // subtree recompute, lazily.
    mutable uint64_t settingsStamp = 1;  // bumped by every change of anchors, pivot or size
    mutable uint64_t seenSettings = 0;
    mutable uint64_t seenParentResult = 0;
    mutable uint64_t seenStructure = 0;
    mutable uint64_t resultStamp = 0;  // new value whenever size or pivot came out different
    mutable const Transform* cachedParent = nullptr;
    mutable RectTransform* cachedParentRect = nullptr;
    mutable Vector2 cachedSize{-1e30f, -1e30f};
    mutable Vector2 cachedPivot;
    mutable Vector2 cachedAnchorRef;
    // The local position last written, to tell our writes from moves made through the Transform.
    mutable Vector2 writtenLocal;
    mutable bool positionWritten = false;
    // A root canvas drives its own rectangle from the screen.
    bool drivenByCanvas = false;

    Graphic* attachedGraphic = nullptr;
    CanvasGroup* attachedGroup = nullptr;
    RectMask2D* attachedMask = nullptr;
    Canvas* attachedCanvas = nullptr;
    static constexpr int MaxLayoutElements = 6;
    ILayoutElement* layoutElements[MaxLayoutElements] = {};
    int layoutCount = 0;

    void SettingsChanged() {
        ++settingsStamp;
        MarkLayoutDirty();
    }

    static inline uint64_t layoutVersion = 1;
    // Bumped when a rectangle transform is created or destroyed (a parent may have gained or lost one).
    static inline uint64_t structureVersion = 1;
    static inline uint64_t nextResultStamp = 1;
};

}  // namespace Engine::UI
