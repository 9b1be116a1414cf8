#pragma once
// Small builders for UI tests: a screen-covering canvas and rectangles placed by anchors.
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace UiTest {

using namespace Engine;
using namespace Engine::UI;

struct Placement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
};

class UiFixture : public TestSupport::EngineTest {
protected:
    // A root canvas scaled from 720 x 1280 to the screen, matching width.
    Canvas* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
        GameObject* go = GameObject::Create(name);
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {720, 1280};
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        c->FitToScreen();
        return c;
    }
    static RectTransform* MakeRect(Transform* parent, const char* name, const Placement& p = {}) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(p.anchorMin, p.anchorMax);
        rt->SetPivot(p.pivot);
        rt->SetSizeDelta(p.size);
        rt->SetAnchoredPosition(p.position);
        return rt;
    }
    static Image* MakeImage(Transform* parent, const char* name, const Placement& p = {}) {
        RectTransform* rt = MakeRect(parent, name, p);
        return rt->gameObject()->AddComponent<Image>();
    }
    // The rectangle of `rt` in its parent's space (lower-left corner, size), for layout checks.
    static Rect InParent(const RectTransform* rt) {
        rt->SyncChain();
        Vector3 lp = rt->transform()->localPosition();
        Rect r = rt->rect();
        return {lp.x + r.x, lp.y + r.y, r.width, r.height};
    }
    // Top-left based view of InParent: x from the parent's left edge, y down from its top edge.
    static Rect FromTopLeft(const RectTransform* rt) {
        Rect parent = rt->parentRect()->rect();
        Rect r = InParent(rt);
        return {r.x - parent.x, parent.yMax() - r.yMax(), r.width, r.height};
    }
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.width, expected.width, tol) << what;
    EXPECT_NEAR(actual.height, expected.height, tol) << what;
}

}  // namespace UiTest
