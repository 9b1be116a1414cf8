/*
 * Fits UI to the screen and routes input with small components that work independently. One maps
 * the safe area to panel anchors and checks it again on each update; another picks the canvas
 * scaler's match value once, on Awake. The drag forwarder chooses a direction when a drag begins
 * and passes the following events to the scroll views for that direction. The last slides an
 * object from one marker to another.
 */
#include "ui/effects/ScreenFit.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"

void UpdateCanvasSafeSize::Awake() {
    if (!Panel) Panel = Engine::UI::RectTransform::Ensure(gameObject());
    Refresh();
}

void UpdateCanvasSafeSize::Update() {
    Refresh();
}

void UpdateCanvasSafeSize::Refresh() {
    Engine::Vector4 area;
    Engine::Screen::SafeArea(area.x, area.y, area.z, area.w);
    // Update calls this each frame, so the anchors are touched only when the area differs from the
    // last one seen.
    if (area == LastSafeArea) return;
    LastSafeArea = area;
    Engine::UI::RectTransform* panel = Panel.Get();
    const Engine::Vector2 screen = Engine::Screen::size();
    if (!panel || screen.x <= 0 || screen.y <= 0) return;
    // x and y are the area's corner, z and w its size, and anchors are fractions of the screen. On
    // a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
    // (1, 0.95).
    panel->SetAnchors({area.x / screen.x, area.y / screen.y},
                      {(area.x + area.z) / screen.x, (area.y + area.w) / screen.y});
}

void AutoMatchCanvas::Awake() {
    auto* scaler = GetComponent<Engine::UI::CanvasScaler>();
    if (!scaler || defaultHeight <= 0) return;
    const Engine::Vector2 screen = Engine::Screen::size();
    // Compares aspect ratios: for a 1000 by 500 reference (2.0), a 2400 by 1000 screen (2.4) gives
    // 1 and a 1500 by 1000 screen (1.5) gives 0. Equal ratios give 0.
    scaler->matchWidthOrHeight = screen.x / screen.y > defaultWidth / defaultHeight ? 1.0f : 0.0f;
}

void PropogateDrag::SetVerticalScroll(Engine::UI::ScrollRect* scrollView) {
    verticalScrollView = scrollView;
}

namespace {
// Passes the event on only if the receiver exists, is active and enabled, and implements the
// handler interface I; otherwise the event is dropped silently.
template <class I, class F>
void Forward(Engine::Behaviour* to, F&& call) {
    if (!to || !to->isActiveAndEnabled()) return;
    if (auto* h = dynamic_cast<I*>(to)) call(*h);
}
}  // namespace

void PropogateDrag::OnInitializePotentialDrag(Engine::UI::PointerEventData& e) {
    using I = Engine::UI::IInitializePotentialDragHandler;
    Engine::Behaviour* to = isDragHorizontal ? static_cast<Engine::Behaviour*>(horizontalScrollView.Get())
                                             : verticalScrollView.Get();
    Forward<I>(to, [&](I& h) { h.OnInitializePotentialDrag(e); });
}

void PropogateDrag::OnBeginDrag(Engine::UI::PointerEventData& e) {
    using I = Engine::UI::IBeginDragHandler;
    // The way the finger has gone since the press decides who takes this drag.
    const Engine::Vector2 moved = e.position - e.pressPosition;
    // A tie counts as vertical: a move of (12, -5) is horizontal, while (10, -10) goes to the
    // vertical view.
    isDragHorizontal = std::abs(moved.x) > std::abs(moved.y);
    if (isDragHorizontal) {
        Forward<I>(scrollSnapRect.Get(), [&](I& h) { h.OnBeginDrag(e); });
        Forward<I>(horizontalScrollView.Get(), [&](I& h) { h.OnBeginDrag(e); });
    } else {
        Forward<I>(verticalScrollView.Get(), [&](I& h) { h.OnBeginDrag(e); });
    }
}

// Uses the direction stored by OnBeginDrag, so a finger that curves away does not switch receivers
// halfway. OnEndDrag does the same, so the views that saw the beginning also see the end.
void PropogateDrag::OnDrag(Engine::UI::PointerEventData& e) {
    using I = Engine::UI::IDragHandler;
    if (isDragHorizontal) {
        Forward<I>(scrollSnapRect.Get(), [&](I& h) { h.OnDrag(e); });
        Forward<I>(horizontalScrollView.Get(), [&](I& h) { h.OnDrag(e); });
    } else {
        Forward<I>(verticalScrollView.Get(), [&](I& h) { h.OnDrag(e); });
    }
}

void PropogateDrag::OnEndDrag(Engine::UI::PointerEventData& e) {
    using I = Engine::UI::IEndDragHandler;
    if (isDragHorizontal) {
        Forward<I>(scrollSnapRect.Get(), [&](I& h) { h.OnEndDrag(e); });
        Forward<I>(horizontalScrollView.Get(), [&](I& h) { h.OnEndDrag(e); });
    } else {
        Forward<I>(verticalScrollView.Get(), [&](I& h) { h.OnEndDrag(e); });
    }
}

// Without both markers the object stays where it is. Both positions are read at the call, so
// moving a marker during the half-second slide has no effect.
void MoveShowUI::Show() {
    if (!start || !end) return;
    transform()->SetPosition(start->position());
    Engine::Tweening::DOMove(transform(), end->position(), 0.5f);
}
