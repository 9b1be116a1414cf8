#pragma once
// Widgets that adapt to the screen or pass input on: the safe-area panel, the canvas match by
// aspect, drag forwarding between nested scroll views, a slide-in, and the behaviour-less shake.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

// Keeps its panel's anchors on the screen's safe area; re-anchors only when the area changed.
class UpdateCanvasSafeSize : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> Panel;
    Engine::Vector4 LastSafeArea{0, 0, 0, 0};  // x, y, width, height in pixels
    void Awake() override;
    void Update() override;

private:
    void Refresh();
};

// At creation: match the height on screens wider than the reference proportions, else the width.
class AutoMatchCanvas : public Engine::Behaviour {
public:
    float defaultWidth = 720;
    float defaultHeight = 1280;
    void Awake() override;
};

// Sits on an item inside a horizontal page view that lives in a vertical list: a drag that starts
// more sideways than upright goes to the horizontal views, any other to the vertical one, and the
// rest of that drag follows it there.
class PropogateDrag : public Engine::Behaviour,
                      public Engine::UI::IInitializePotentialDragHandler,
                      public Engine::UI::IBeginDragHandler,
                      public Engine::UI::IDragHandler,
                      public Engine::UI::IEndDragHandler,
                      public Engine::UI::IPointerClickHandler {
public:
    Engine::Ref<Engine::UI::ScrollRect> horizontalScrollView;
    // The snapping page view over the horizontal list; anything that takes drags.
    Engine::Ref<Engine::Behaviour> scrollSnapRect;
    Engine::Ref<Engine::UI::ScrollRect> verticalScrollView;
    bool isDragHorizontal = false;

    void SetVerticalScroll(Engine::UI::ScrollRect* scrollView);

    void OnInitializePotentialDrag(Engine::UI::PointerEventData& e) override;
    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
    void OnPointerClick(Engine::UI::PointerEventData& e) override {}
};

// Slides from `start`'s position to `end`'s in 0.5 s of game time.
class MoveShowUI : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> start, end;
    void Show();
};

// Placed on widgets by authoring; it has no behaviour.
class ShakeAnim : public Engine::Behaviour {};
