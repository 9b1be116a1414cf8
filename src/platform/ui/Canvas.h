#pragma once
// A canvas: the root of a tree of UI elements drawn over the world. A root canvas covers the
// screen; its rectangle is the screen size divided by its scale factor (from a CanvasScaler on
// the same object, else 1), its Transform sits at the screen's centre scaled by that factor, so
// its elements' world positions are screen pixels. Canvases draw in order of sortingOrder
// (lower first; equal orders by the time they were enabled); a nested canvas is part of its
// parent's drawing unless it overrides sorting.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

// Both draw over the whole screen; a camera canvas remembers its camera for the screens that
// ask for it (follower labels project through it).
enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only: draw as a layer of its own

    RectTransform* rectTransform() const;
    // No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Drawn as a layer of its own: a root canvas, or a nested one overriding sorting.
    bool DrawsOwnLayer() const { return isRootCanvas() || overrideSorting; }

    // Fits a root canvas's rectangle and Transform to the screen; called every UI update.
    void FitToScreen();

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All() { return enabled; }
    // The canvases that draw as layers, in drawing order (bottom first). Allocation-free once
    // the list has grown.
    static const std::vector<Canvas*>& Layers();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable RectTransform* rect = nullptr;
    uint64_t enableSerial = 0;
    static inline std::vector<Canvas*> enabled;
    static inline std::vector<Canvas*> layers;
    static inline uint64_t nextSerial = 1;
};

enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

// How big canvas units are on the screen. With ScaleWithScreenSize a layout made for
// referenceResolution fills other screens: matchWidthOrHeight 0 follows the width, 1 the height,
// in between blends the two (in log space, so halving one and doubling the other cancel out).
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;  // ConstantPixelSize

    float ScaleFor(Vector2 screen) const;
};

// Fades and locks a subtree: alpha multiplies into everything under it; not interactable turns
// off the buttons under it; not blocking raycasts lets pointers through to what lies behind.
// ignoreParentGroups makes it start afresh instead of combining with groups above.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool ignoreParentGroups = false;

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool v);
    bool blocksRaycasts() const { return blocks; }
    void SetBlocksRaycasts(bool v) { blocks = v; }

    // Bumped when any group's interactable flag changes or a group comes or goes (buttons
    // re-check their tint then).
    static uint64_t version() { return groupVersion; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* rect = nullptr;
    bool isInteractable = true;
    bool blocks = true;
    static inline uint64_t groupVersion = 1;
};

// Clips what is drawn under it (not itself) to its rectangle, and pointers outside it miss what
// is under it. Rotation is ignored: the clip is the rectangle's screen bounds.
class RectMask2D : public Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* rect = nullptr;
};

}  // namespace Engine::UI
