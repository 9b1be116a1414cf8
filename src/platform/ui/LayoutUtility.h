#pragma once
// What layout groups and size fitters ask of an element: its minimum, preferred and flexible
// sizes along an axis. Texts and images answer from their content, groups from their children,
// and a LayoutElement overrides them. Negative values mean "no opinion".
//
// Layout runs once per frame at most, and only when something changed: the rectangle layout
// version moved (a size, anchor, text or sprite changed), or the settings or children of a layout
// component did (checked with a cheap hash, so plain field writes and SetActive are noticed).
// A pass goes horizontal then vertical, each bottom-up (sizes the groups want) then top-down
// (fitters size their own rectangle, then groups place their children), so wrapped text knows
// its width before its height is asked.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float GetMinSize(int axis) const { return -1; }
    virtual float GetPreferredSize(int axis) const { return -1; }
    virtual float GetFlexibleSize(int axis) const { return -1; }
    // Among the elements on one object, the highest priority with an opinion wins.
    virtual int layoutPriority() const { return 0; }
    // Takes its object out of its parent group's layout.
    virtual bool ignoresLayout() const { return false; }
};

namespace LayoutUtility {
// The element's sizes along axis (0 horizontal, 1 vertical) from the enabled layout elements on
// its object; with none, 0. Preferred is never below min.
float GetMinSize(const RectTransform* rt, int axis);
float GetPreferredSize(const RectTransform* rt, int axis);
float GetFlexibleSize(const RectTransform* rt, int axis);
// Whether a LayoutElement on the object asks layout groups to leave it alone.
bool IgnoresLayout(const RectTransform* rt);
}  // namespace LayoutUtility

// Settings hash used to notice changes made by plain field writes.
struct LayoutHash {
    uint64_t value = 1469598103934665603ull;
    void Mix(uint64_t v) { value = (value ^ v) * 1099511628211ull + (value >> 29); }
    void Mix(float f);
    void Mix(bool b) { Mix(static_cast<uint64_t>(b ? 1 : 2)); }
    void Mix(int i) { Mix(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
    void Mix(const void* p) { Mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
};

// Base of the layout components (groups, fitters, layout elements): they register while enabled
// so the layout pass finds them without walking the canvases.
class LayoutBehaviour : public Behaviour {
public:
    enum class Role : uint8_t { Element, SelfController, GroupController };
    virtual Role role() const { return Role::Element; }
    // Mixes every setting that changes layout (and, for groups, their children).
    virtual void HashSettings(LayoutHash& h) const = 0;
    // Bottom-up: work out the sizes this component wants along axis.
    virtual void CalculateLayoutInput(int axis) {}
    // Top-down: size and place along axis.
    virtual void SetLayout(int axis) {}

    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<LayoutBehaviour*>& Enabled() { return enabled; }

private:
    mutable RectTransform* rect = nullptr;
    static inline std::vector<LayoutBehaviour*> enabled;
};

class LayoutRebuilder {
public:
    // Lays out every canvas if anything changed since the last pass. Allocation-free once its
    // lists have grown.
    static void Update();
    // Forces the next Update to lay out.
    static void MarkDirty() { forced = true; }
    // How many passes ran (tests and benchmarks check that clean frames do none).
    static uint64_t PassCount() { return passes; }

private:
    struct Entry {
        LayoutBehaviour* component;
        int depth;
    };
    static inline std::vector<Entry> controllers;
    static inline uint64_t lastHash = 0;
    static inline uint64_t lastVersion = 0;
    static inline bool forced = true;
    static inline uint64_t passes = 0;
};

}  // namespace Engine::UI
