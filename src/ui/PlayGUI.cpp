/*
 * Runs the in-play HUD: screen buttons, the car button and its timer, joystick choice, the guide
 * panel and the labels that follow things in the world. Awake wires the buttons and subscribes to
 * static events, and OnDestroy takes those subscriptions back. Labels spawned by
 * SpawnControlPositionUI sit under one layer, and a render-phase hook has LayOutFollowers
 * rearrange them each presented frame. That pass measures the labels, collects the HUD boxes they
 * must respect, lets LabelLayout solve in screen pixels and writes the result back in canvas
 * units.
 */
#include "ui/PlayGUI.h"

#include <algorithm>
#include <cmath>

#include "characters/EmojiBubble.h"
#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/scene/Camera.h"
#include "platform/ui/SpriteAtlas.h"
#include "progression/CarCustomer.h"
#include "progression/TimeExtension.h"
#include "state/DataManager.h"
#include "ui/AdBannerStrip.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/GuiName.h"
#include "ui/framework/UIBuild.h"
#include "ui/world/TransformFollowerUI.h"

void PlayGUI::Awake() {
    Service::Awake();

    WireScreenButton(SettingButton.Get(), std::string(GuiName::Setting), false);
    WireScreenButton(UpgradeButton.Get(), std::string(GuiName::Upgrade), true);
    WireScreenButton(ShopButton.Get(), std::string(GuiName::Shop), true);
    WireScreenButton(martIncomeButton.Get(), std::string(GuiName::MartIncome), true);
    if (Engine::UI::Button* car = CarButton.Get()) car->onClick.Add(this, &PlayGUI::OnCarButton);
    // The buff buttons have no action yet.

    for (auto& j : joysticks)
        if (Engine::UI::Joystick* joystick = j.Get()) joystick->gameObject()->SetActive(false);
    // Comes after the loop that switches all the joysticks off, so the controller is handed its
    // main joystick last.
    SetJoyStick(defaultJoystick);
    // Called once by hand so the images match the stored setting before any change event arrives.
    OnJoyStickChange();
    CarCustomer::OnComeInEvent.Add(this, &PlayGUI::OnCarComeIn);
    CarCustomer::OnLeaveEvent.Add(this, &PlayGUI::OnCarLeave);
    CarCustomer::OnStayingTimeReduceEvent.Add(this, &PlayGUI::OnStayingTimeReduce);
    DataManager::OnTurnOnOffJoystick.Add(this, &PlayGUI::OnJoyStickChange);
    EmojiBubbles::SetLayer(this);
    // After every LateUpdate, so labels sit where their targets ended the frame.
    Engine::Ref<PlayGUI> self(this);
    // The handle is kept for OnDestroy, where 0 means there is no hook to remove.
    layoutHook = Engine::Runtime::Get().AddHook(Engine::FramePhase::Render, [self] {
        if (self && self->isActiveAndEnabled() && Engine::Screen::presented()) self->LayOutFollowers();
    });
}

// The static events and the runtime hook are not owned by this HUD, so anything left registered
// would outlive it.
void PlayGUI::OnDestroy() {
    CarCustomer::OnComeInEvent.Remove(this, &PlayGUI::OnCarComeIn);
    CarCustomer::OnLeaveEvent.Remove(this, &PlayGUI::OnCarLeave);
    CarCustomer::OnStayingTimeReduceEvent.Remove(this, &PlayGUI::OnStayingTimeReduce);
    if (layoutHook) Engine::Runtime::Get().RemoveHook(layoutHook);
    layoutHook = 0;
    DataManager::OnTurnOnOffJoystick.Remove(this, &PlayGUI::OnJoyStickChange);
    // Clears the bubble layer only while it is still this HUD; one that has registered itself
    // since keeps its place.
    if (EmojiBubbles::Layer() == this) EmojiBubbles::SetLayer(nullptr);
}

void PlayGUI::WireScreenButton(Engine::UI::Button* button, const std::string& screen,
                               bool refuseDuringCountdown) {
    if (!button) return;
    GUIController* controller = GUIController::Ins();
    // Whether the screen's template exists is tested once, during Awake, so templates have to be
    // registered before the HUD wakes. A button whose screen is not found is hidden and gets no
    // click handler.
    const bool exists =
        Engine::Resources::Load((controller ? controller->UIPath : std::string("GUI/")) + screen);
    button->gameObject()->SetActive(exists);
    if (!exists) return;
    Engine::Ref<PlayGUI> self(this);
    // The screen name is captured by copy because the caller passes a temporary string that is
    // gone long before a click. The countdown is tested at click time, not at wiring time.
    button->onClick.Add([self, screen, refuseDuringCountdown] {
        if (!self || (refuseDuringCountdown && self->CountdownRuns())) return;
        if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(screen);
    });
}

// Without a waiter no countdown counts as running, so the buttons stay usable.
bool PlayGUI::CountdownRuns() const {
    InterAdsWaiter* waiter = adsWaiter.Get();
    return waiter && waiter->IsWaittingShow();
}

void PlayGUI::OnCarButton() {
    if (CountdownRuns()) return;
    OnShowCarOrderEvent.Invoke();
}

void PlayGUI::OnCarComeIn() {
    if (Engine::UI::Button* b = CarButton.Get()) b->gameObject()->SetActive(true);
}

void PlayGUI::OnCarLeave() {
    if (Engine::UI::Button* b = CarButton.Get()) b->gameObject()->SetActive(false);
}

// The cast drops the fraction, so 59.9 seconds is formatted as 59.
void PlayGUI::OnStayingTimeReduce(float seconds) {
    if (Engine::UI::Text* t = carStayingTimeText.Get())
        t->SetText(TimeExtension::GetMinuteFormat(static_cast<int>(seconds)));
}

// The enum value is used directly as an index, so the order of the joysticks list has to match
// ControlJoyStickType. An index past the end leaves the current joystick in place.
void PlayGUI::SetJoyStick(ControlJoyStickType type) {
    const size_t index = static_cast<size_t>(type);
    ControlPositionJoyStick* controller = joystickController.Get();
    if (!controller || index >= joysticks.size()) return;
    controller->SetMainJoyStick(joysticks[index].Get());
}

void PlayGUI::SetFixed() {
    SetJoyStick(ControlJoyStickType::Fixed);
    if (DataManager* data = DataManager::Ins()) data->SetShowJoystick(true);
}

// Stores false where SetFixed stores true; OnJoyStickChange reads that setting, so a dynamic
// joystick goes with hidden images and a fixed one with visible images.
void PlayGUI::SetDynamic() {
    SetJoyStick(ControlJoyStickType::Dynamic);
    if (DataManager* data = DataManager::Ins()) data->SetShowJoystick(false);
}

void PlayGUI::AddCoin() {
    Engine::Log::Info("Add coin");
    if (DataManager* data = DataManager::Ins()) data->EarnMoneyInMap(10000);
}

// Switches only the images and leaves the joystick objects' active state alone. Without a data
// manager the images are shown.
void PlayGUI::OnJoyStickChange() {
    DataManager* data = DataManager::Ins();
    const bool show = !data || data->ShowJoystick();
    for (auto& i : joystickImages)
        if (Engine::UI::Image* image = i.Get()) image->SetEnabled(show);
}

// Goes from world to screen to the parent's local space, then shifts the origin to the parent's
// centre. A missing parent or camera gives (0, 0), which a caller can't tell from a point at the
// centre.
Engine::Vector2 PlayGUI::GetAnchorPos(Engine::UI::RectTransform* UIElementParent,
                                      Engine::Vector3 worldPosition) const {
    if (!UIElementParent) return {};
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return {};
    Engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    // Both canvas modes cover the screen, so the screen point converts the same way; a camera
    // canvas only differs in which camera it would hand the conversion.
    UIElementParent->SyncChain();
    Engine::Vector2 local = UIElementParent->ScreenToLocalPoint({screen.x, screen.y});
    // Anchored positions of children pinned at the parent's centre.
    Engine::Vector2 size = UIElementParent->size();
    Engine::Vector2 pivot = UIElementParent->pivot();
    // Local points are measured from the pivot. For a 200 by 100 parent with pivot (0, 0) the
    // centre is at (100, 50), so local (150, 50) becomes (50, 0); with a centred pivot nothing
    // changes.
    return {local.x - (0.5f - pivot.x) * size.x, local.y - (0.5f - pivot.y) * size.y};
}

// Returns null when the pool, template or layer is missing or the pool yields nothing, so callers
// must check. The label goes directly under the layer, where LayOutFollowers looks for it.
TransformFollowerUI* PlayGUI::SpawnControlPositionUI(const Engine::Template* tmpl,
                                                     Engine::Transform* target) {
    PoolObjects* pool = PoolObjects::Ins();
    Engine::UI::RectTransform* layer = worldFollowerParent.Get();
    if (!pool || !tmpl || !layer) return nullptr;
    auto* ui = pool->SpawnObject<TransformFollowerUI>(tmpl, layer->transform());
    if (!ui) return nullptr;
    ui->SetFollowTarget(target)->SetParent(layer)->ResetTransform()->ResetPos();
    return ui;
}

// The latest caller takes over the panel, and the owner pointer is only compared, never followed.
// An empty text hides the panel but still changes the owner.
void PlayGUI::ShowGuideText(const void* owner, std::string_view text) {
    guideOwner = owner;
    if (Engine::UI::Text* t = guideText.Get()) t->SetText(text);
    if (Engine::GameObject* panel = guidePanel.Get()) panel->SetActive(!text.empty());
}

void PlayGUI::HideGuideText(const void* owner) {
    // If A shows a text, then B does, a late hide from A is ignored and B's text stays up.
    if (owner != guideOwner) return;
    guideOwner = nullptr;
    if (Engine::GameObject* panel = guidePanel.Get()) panel->SetActive(false);
}

namespace {
// Takes the minimum and maximum over all four corners, so a rotated rectangle yields the upright
// box that encloses it.
LabelLayout::Box ScreenBox(const Engine::UI::RectTransform* r) {
    Engine::Vector3 c[4];
    r->GetWorldCorners(c);
    LabelLayout::Box b{{c[0].x, c[0].y}, {c[0].x, c[0].y}};
    for (const Engine::Vector3& p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// A HUD widget's box with what it draws around itself: a round button's caption under it, the car
// button's timer over it.
LabelLayout::Box WidgetBox(Engine::UI::RectTransform* r) {
    r->SyncChain();
    LabelLayout::Box b = ScreenBox(r);
    Engine::Transform* t = r->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Engine::GameObject* child = t->GetChild(i)->gameObject();
        // Only direct children that are active and draw something widen the box; deeper
        // descendants are not looked at.
        if (!child->activeInHierarchy() || !child->GetComponent<Engine::UI::Graphic>()) continue;
        auto* cr = child->GetComponent<Engine::UI::RectTransform>();
        if (!cr) continue;
        const LabelLayout::Box c = ScreenBox(cr);
        b.min = {std::min(b.min.x, c.min.x), std::min(b.min.y, c.min.y)};
        b.max = {std::max(b.max.x, c.max.x), std::max(b.max.y, c.max.y)};
    }
    return b;
}

// The size of the arrow a label at the screen's edge shows (canvas units), and its gap from the box.
constexpr float kEdgeMarkerSize = 34;
constexpr float kEdgeMarkerGap = 3;

// A small arrow on the label's rim, pointing the way to its target.
Engine::UI::RectTransform* EdgeMarker(TransformFollowerUI* label) {
    // The arrow is made on first need and remembered on the label, so later frames reuse it
    // instead of adding another child.
    if (Engine::UI::RectTransform* m = label->edgeMarker.Get()) return m;
    Engine::UI::RectTransform* m =
        UIBuild::Rect("EdgeMarker", label->transform(), {0.5f, 0.5f}, {}, {kEdgeMarkerSize, kEdgeMarkerSize});
    m->SetPivot({0.5f, 0.5f});
    Engine::UI::Image* image = UIBuild::AddSprite(m, SpriteNames::Arrow, Engine::Color::Hex(0xFFC629));
    // Keeps the arrow from catching touches meant for what lies under it.
    image->raycastTarget = false;
    label->edgeMarker = m;
    return m;
}
}  // namespace

// The followers and labels lists are filled side by side, so index i means the same label in both,
// and the write-back loop relies on that.
void PlayGUI::LayOutFollowers() {
    Engine::UI::RectTransform* layer = worldFollowerParent.Get();
    if (!layer) return;
    Engine::Transform* layerTransform = layer->transform();
    // Screen pixels per unit of the layer (the canvas's scale).
    layer->SyncChain();
    const LabelLayout::Box layerBox = ScreenBox(layer);
    // A layer 1080 units wide that covers 540 pixels gives 0.5. A layer without width gives 0, and
    // the write-back then skips the move instead of dividing by it.
    const float pixels = layer->size().x > 0 ? (layerBox.max.x - layerBox.min.x) / layer->size().x : 0.0f;
    followers.clear();
    labels.clear();
    for (int i = 0; i < layerTransform->childCount(); ++i) {
        Engine::GameObject* child = layerTransform->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        auto* follower = child->GetComponent<TransformFollowerUI>();
        if (!follower || !follower->rect) continue;
        // Puts the label back on its target before measuring; otherwise the shift from the last
        // frame would be taken for the wanted place.
        follower->ResetPos();
        Engine::UI::RectTransform* r = follower->rect.Get();
        r->SyncChain();
        // The box on the screen, in pixels. The pop tween's scale counts; the layout's own shrink
        // (the scale it left when no tween runs) does not.
        const LabelLayout::Box box = ScreenBox(r);
        // World corners leave the label's own scale out; drawing applies it.
        const float scale = follower->transform()->localScale().x;
        // With no tween running, a scale of 0.8 left by a layout scale of 0.8 counts as 1, so the
        // solver gets the unshrunk size each time.
        const float ownScale = follower->tween.IsActive() || !(follower->layoutScale > 0)
                                   ? scale
                                   : scale / follower->layoutScale;
        LabelLayout::Label label;
        label.want = (box.min + box.max) * 0.5f;
        label.size = (box.max - box.min) * ownScale;
        label.rank = static_cast<LabelLayout::LabelRank>(follower->layoutRank);
        // Room for the arrow and its gap, turned into pixels: 37 units at 0.5 pixels per unit make
        // 18.5.
        label.edgePad = (kEdgeMarkerSize + kEdgeMarkerGap) * pixels;
        followers.push_back(follower);
        labels.push_back(label);
    }
    if (followers.empty()) return;

    // The HUD's widgets: what is shown on the safe area (the coin bar, the buttons).
    blockers.clear();
    if (Engine::UI::Canvas* canvas = mainCavas.Get())
        if (Engine::Transform* safe = canvas->transform()->Find("SafeArea"))
            for (int i = 0; i < safe->childCount(); ++i) {
                Engine::GameObject* widget = safe->GetChild(i)->gameObject();
                if (!widget->activeInHierarchy()) continue;
                if (auto* r = widget->GetComponent<Engine::UI::RectTransform>())
                    blockers.push_back(WidgetBox(r));
            }
    // The banner advert lies over the map on a canvas of its own.
    if (Engine::Vector2 min, max; AdBannerStrip::DrawnBox(min, max)) blockers.push_back({min, max});

    // Sizes, blockers and results are all in screen pixels; the loop below reads the solved place,
    // scale and visibility from the same labels.
    LabelLayout::Solve(labels, blockers, Engine::Screen::size());

    for (size_t i = 0; i < followers.size(); ++i) {
        TransformFollowerUI* f = followers[i];
        const LabelLayout::Label& l = labels[i];
        Engine::UI::RectTransform* r = f->rect.Get();
        // A label the layout leaves where it wants to be stays exactly on its target.
        const bool moved = Engine::Vector2::Distance(l.at, l.want) > 0.01f;
        // The shift is converted back to canvas units, so 10 pixels at 0.5 pixels per unit move
        // the label 20 units from its target position.
        if (moved && pixels > 0)
            r->SetAnchoredPosition(f->targetAnchorPos + (l.at - l.want) * (1.0f / pixels));
        if (!f->tween.IsActive()) {
            // Divides out the previous layout scale before applying the new one. Going from 0.8 to
            // 0.5 gives a pop of 1 and a scale of 0.5; without the division the shrink would build
            // up frame after frame.
            const float pop = f->layoutScale > 0 ? f->transform()->localScale().x / f->layoutScale : 1.0f;
            f->transform()->SetLocalScale(Engine::Vector3::one() * (pop * l.scale));
            f->layoutScale = l.scale;
        } else {
            f->layoutScale = 1;  // the pop tween writes the whole scale this frame
        }
        auto* group = f->gameObject()->GetComponent<Engine::UI::CanvasGroup>();
        // Hiding goes through alpha because an inactive label would be skipped by the collecting
        // loop and never be laid out again. The group is added only when a label first has to be
        // hidden.
        if (!l.shown && !group) group = f->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
        if (group) group->alpha = l.shown ? 1.0f : 0.0f;
        // A label that already has an arrow comes through here even away from the edge, so that
        // its arrow gets switched off.
        if (l.atEdge || f->edgeMarker) {
            Engine::UI::RectTransform* marker = EdgeMarker(f);
            marker->gameObject()->SetActive(l.shown && l.atEdge);
            if (l.atEdge) {
                // For a half size of (50, 20) and direction (0.6, 0.8) the sides are met at 83.3
                // and 25, so the reach is 25 and the arrow's centre lies 45 units out. The huge
                // fallback drops an axis the direction barely moves along, which avoids dividing
                // by zero.
                const Engine::Vector2 half = r->size() * 0.5f;
                const Engine::Vector2 d = l.edgeDirection;
                // On the rim where the direction leaves the box, a little outside it.
                const float reach = std::min(std::abs(d.x) > 1e-4f ? half.x / std::abs(d.x) : 1e9f,
                                             std::abs(d.y) > 1e-4f ? half.y / std::abs(d.y) : 1e9f);
                // In the room the layout held around the box for it.
                marker->SetAnchoredPosition(d * (reach + kEdgeMarkerGap + kEdgeMarkerSize * 0.5f));
                // The angle is measured from straight up and grows anticlockwise: direction (0, 1)
                // gives 0 degrees and (1, 0) gives -90.
                marker->transform()->SetLocalEulerAngles(
                    {0, 0, std::atan2(-d.x, d.y) * Engine::Mathf::Rad2Deg});
            }
        }
    }
}
