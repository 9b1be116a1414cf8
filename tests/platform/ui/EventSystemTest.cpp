/*
 * Feeds pointer input to the UI event system and checks which object is hit, pressed, clicked or
 * dragged. Most tests call the pointer methods directly and see the result at once; the last one
 * also queues device events and lets a frame deliver them. A raycast finds the object under the
 * point, and handlers may sit on that object or on a parent, so a label can click its button and a
 * list can be dragged by its items. The table tests build a scene for each case and reset the
 * runtime after it, because the cases alter the objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

using namespace UiTest;

namespace {

// Writes every pointer event it gets as "<object>:<event>#<pointer>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned, and it has to be set before the first event because Note writes through it.
    // Recorders on different objects can share one log, which makes the order of events between
    // objects visible.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Note("init", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        log->push_back(gameObject()->name() + ":" + what + "#" + std::to_string(e.pointerId));
    }
};

// Takes drags only, like a scroll view holding buttons.
class DragOnly : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // With no press or click handler here, a tap on a child button has nothing to do with this
    // class; only the drag events are taken from the child.
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

class EventSystemTest : public UiFixture {
protected:
    // Fetched on every call instead of being kept, because the table tests reset the runtime and
    // install the systems again between cases.
    EventSystem& events() { return EventSystem::Current(); }
    // A miss is turned into a string, so it can be compared and printed like any object name.
    static std::string NameAt(Vector2 p) {
        GameObject* hit = EventSystem::Current().Raycast(p);
        return hit ? hit->name() : "(none)";
    }
};

// One edit to the scene and the object that must be hit afterwards. The edit receives a lookup by
// name, since the table is written before the objects of its case exist.
struct HitCase {
    const char* name;
    std::function<void(std::function<GameObject*(const char*)>)> change;
    Vector2 point;
    const char* expected;
};

// Screen 720 x 1280 at scale 1. Canvas "Main" (order 0): Back covers the screen; Panel
// (160..560, 440..840) holds Icon in its middle; Overlay (410..610, 690..890) is Panel's later
// sibling. Canvas "Popups" (order 5, enabled first) holds Popup (0..200, 0..200).
TEST_F(EventSystemTest, TopmostRaycastTargetWins) {
    auto none = [](auto) {};
    const HitCase cases[] = {
        {"a child is above its parent", none, {360, 640}, "Icon"},
        {"the parent around the child", none, {200, 640}, "Panel"},
        {"a later sibling is above an earlier one", none, {500, 800}, "Overlay"},
        {"a higher canvas order is above, whatever the enable order", none, {50, 50}, "Popup"},
        {"the background elsewhere", none, {700, 100}, "Back"},
        {"raycastTarget off lets the pointer through",
         [](auto find) { find("Overlay")->template GetComponent<Image>()->raycastTarget = false; },
         {500, 800},
         "Panel"},
        {"an inactive object is not hit",
         [](auto find) { find("Icon")->SetActive(false); },
         {360, 640},
         "Panel"},
        {"a disabled graphic is not hit",
         [](auto find) { find("Panel")->template GetComponent<Image>()->SetEnabled(false); },
         {200, 640},
         "Back"},
        {"a group that does not block raycasts hides its whole subtree",
         [](auto find) { find("Panel")->template AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         {360, 640},
         "Back"},
        {"a group that blocks still lets its children be hit",
         [](auto find) { find("Panel")->template AddComponent<CanvasGroup>()->alpha = 0; },
         {360, 640},
         "Icon"},
        {"a canvas moved below the other is covered by it",
         [](auto find) { find("Popups")->template GetComponent<Canvas>()->sortingOrder = -1; },
         {50, 50},
         "Back"},
        {"a child hanging outside its parent is hit there",
         [](auto find) {
             // Icon's centre moves from x 360 to 590, so it spans 540..640 by 590..690 while Panel
             // ends at x 560. The point (600, 600) is then on Icon but outside Panel, and below
             // Overlay, which starts at y 690. The parameter is generic, so the result of find has
             // a dependent type and the call needs the template keyword.
             find("Icon")->template GetComponent<RectTransform>()->SetAnchoredPosition({230, 0});
         },
         {600, 600},
         "Icon"},
        {"a mask clips its children",
         [](auto find) {
             // The same move as in the case before, but the mask cuts Icon off at Panel's edge at
             // x 560, so the point falls through to Back.
             find("Icon")->template GetComponent<RectTransform>()->SetAnchoredPosition({230, 0});
             find("Panel")->template AddComponent<RectMask2D>();
         },
         {600, 600},
         "Back"},
        {"a rotated element is hit where it is drawn",
         [](auto find) {
             // Overlay is centred on (510, 790) with half sides of 100. Turned by 45 degrees, its
             // top corner reaches 790 + 141.4 = 931.4, so y 920 is inside, although the unrotated
             // square ends at 890.
             find("Overlay")->transform()->SetLocalEulerAngles({0, 0, 45});
         },
         {510, 920},
         "Overlay"},
    };
    for (const HitCase& c : cases) {
        Canvas* popups = MakeCanvas(5, "Popups");
        // A placement lists anchor min, anchor max, pivot, anchored position and size delta.
        // Popup's anchors coincide, so its size delta is its size; Back's anchors span the canvas,
        // so a zero delta covers all of it.
        MakeImage(popups->transform(), "Popup", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
        Canvas* main = MakeCanvas(0, "Main");
        MakeImage(main->transform(), "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
        Image* panel =
            MakeImage(main->transform(), "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400}});
        MakeImage(panel->transform(), "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}});
        MakeImage(main->transform(), "Overlay",
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150}, {200, 200}});
        // The edit works on the finished scene and the raycast follows without a frame in between,
        // so each change has to count immediately.
        c.change([](const char* n) { return GameObject::Find(n); });
        EXPECT_EQ(NameAt(c.point), c.expected) << c.name;
        // Every case reuses the same object names and Find goes by name, so the old scene must be
        // gone before the next one is built. The systems are then installed again for the next
        // case.
        Runtime::Get().Reset();
        InstallEngineSystems();
    }
}

// The press is fixed and only the release point and the edit vary. Both counters are checked, so a
// click that lands on the wrong button fails too.
struct ClickCase {
    const char* name;
    Vector2 release;  // press is always on A's centre
    std::function<void(Button* a, Button* b)> change;
    int clicksA, clicksB;
};

// Buttons A (centre 200, 640) and B (centre 520, 640), 200 x 100.
TEST_F(EventSystemTest, ButtonClicksOnlyWhenPressAndReleaseMeetOnAnInteractableButton) {
    auto none = [](Button*, Button*) {};
    const ClickCase cases[] = {
        {"press and release on A", {210, 650}, none, 1, 0},
        {"released on B", {520, 640}, none, 0, 0},
        {"released outside both", {360, 300}, none, 0, 0},
        {"A not interactable", {200, 640}, [](Button* a, Button*) { a->SetInteractable(false); }, 0, 0},
        {"a group above A not interactable",
         {200, 640},
         [](Button* a, Button*) {
             // A's parent is Row, so this locks the button through a group it does not carry
             // itself.
             a->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
         },
         0,
         0},
        {"A's own group says yes and ignores the parent",
         {200, 640},
         [](Button* a, Button*) {
             a->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
             a->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         1,
         0},
        {"the click listener is on the label's button, the label is hit",
         {200, 640},
         [](Button* a, Button*) {
             // The label covers 175..225 by 615..665, so both press and release at (200, 640) land
             // on it. It has no Button of its own, and the click must reach the one on its parent
             // A.
             MakeImage(a->transform(), "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50}});
         },
         1,
         0},
    };
    for (const ClickCase& c : cases) {
        Canvas* canvas = MakeCanvas();
        // Row draws nothing; it gives the buttons a common parent below the canvas on which a case
        // can put a group.
        RectTransform* row = MakeRect(canvas->transform(), "Row", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        Button* buttons[2];
        int clicks[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            Image* img = MakeImage(
                row->transform(), i == 0 ? "A" : "B",
                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {i == 0 ? -160.0f : 160.0f, 0}, {200, 100}});
            buttons[i] = img->gameObject()->AddComponent<Button>();
            // The index is copied because the loop variable is gone by the time a click arrives,
            // while the counters are shared by reference and last until the end of the case.
            buttons[i]->onClick.Add([&clicks, i] { ++clicks[i]; });
        }
        c.change(buttons[0], buttons[1]);
        Frame();
        events().PointerDown(0, {200, 640});
        events().PointerMove(0, c.release);
        events().PointerUp(0, c.release);
        EXPECT_EQ(clicks[0], c.clicksA) << c.name;
        EXPECT_EQ(clicks[1], c.clicksB) << c.name;
        Runtime::Get().Reset();
        InstallEngineSystems();
    }
}

TEST_F(EventSystemTest, ButtonShrinksWhilePressedAndIsTintedWhenLocked) {
    Canvas* canvas = MakeCanvas();
    Image* img =
        MakeImage(canvas->transform(), "Buy", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
    auto* button = img->gameObject()->AddComponent<Button>();
    Frame();
    events().PointerDown(0, {360, 640});
    EXPECT_TRUE(button->isPressed());
    // The shrink is animated, so the scale is read only after 0.3 seconds, when it has settled at
    // 0.92.
    RunFor(0.3f);
    EXPECT_NEAR(button->transform()->localScale().x, 0.92f, 1e-4f);
    // The press animation runs on unscaled time: a paused game still answers.
    Time::SetTimeScale(0);
    events().PointerUp(0, {360, 640});
    RunFor(0.5f);
    EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-4f);
    Time::SetTimeScale(1);

    EXPECT_EQ(img->tint, Color::white());
    // The button's own switch changes the tint with no frame in between, while the group above is
    // checked further down after a frame.
    button->SetInteractable(false);
    EXPECT_EQ(img->tint, button->disabledTint);
    events().PointerDown(0, {360, 640});
    EXPECT_FALSE(button->isPressed()) << "a locked button does not react";
    events().PointerUp(0, {360, 640});
    // Unlocked again first, so that the tint seen next can come only from the group.
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Frame();
    EXPECT_EQ(img->tint, button->disabledTint) << "tinted by a locked group above";
    group->SetInteractable(true);
    Frame();
    EXPECT_EQ(img->tint, Color::white());
}

TEST_F(EventSystemTest, DragEventsFollowEachPointerInOrder) {
    Canvas* canvas = MakeCanvas();
    std::vector<std::string> log;
    for (auto [name, x] : {std::pair{"Pad", 100.0f}, std::pair{"Pad2", 600.0f}}) {
        Image* img =
            MakeImage(canvas->transform(), name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {x, 100}, {150, 150}});
        // Both pads write to one log, so the list below also fixes how the events of the two
        // pointers interleave.
        img->gameObject()->AddComponent<Recorder>()->log = &log;
    }
    Frame();
    events().PointerDown(1, {100, 100});
    events().PointerMove(1, {104, 100});  // under the drag threshold: nothing yet
    // Now 30 pixels from the press, so this single move yields both the begin and the first drag
    // event.
    events().PointerMove(1, {130, 100});
    events().PointerDown(2, {600, 100});
    EXPECT_TRUE(events().IsPointerOverUI(2));
    events().PointerMove(1, {140, 110});
    events().PointerUp(2, {600, 100});
    EXPECT_FALSE(events().IsPointerDown(2));
    EXPECT_TRUE(events().IsPointerDown(1));
    events().PointerUp(1, {140, 110});
    // Pointer 2 never moves, so it gets a plain click without drag events. Pad handles both the
    // press and the drag, so pointer 1 still clicks after dragging, and its release arrives as up,
    // click, end.
    const std::vector<std::string> expected = {
        "Pad:down#1", "Pad:init#1", "Pad:begin#1",  "Pad:drag#1", "Pad2:down#2", "Pad2:init#2",
        "Pad:drag#1", "Pad2:up#2",  "Pad2:click#2", "Pad:up#1",   "Pad:click#1", "Pad:end#1",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(events().IsPointerOverUI(1));
}

TEST_F(EventSystemTest, DraggingAListReleasesTheButtonUnderTheFingerWithoutAClick) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect(canvas->transform(), "List", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    auto* drag = list->gameObject()->AddComponent<DragOnly>();
    Image* img =
        MakeImage(list->transform(), "Item", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 100}});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frame();
    events().PointerDown(0, {360, 640});
    EXPECT_TRUE(button->isPressed());
    // Item spans y 590..690, so the finger is still on the button at 600. It is the start of the
    // drag that releases the button, not leaving it.
    events().PointerMove(0, {360, 600});
    EXPECT_FALSE(button->isPressed()) << "the drag took the pointer";
    events().PointerMove(0, {360, 560});
    events().PointerUp(0, {360, 640});  // back over the button: still no click
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drag->begins, 1);
    // The two moves give one drag each. The third comes from the release, which is 80 pixels away
    // from the last move; a release at the last position, as in the test above, adds none.
    EXPECT_EQ(drag->drags, 3);
    EXPECT_EQ(drag->ends, 1);
    // A tap on the same button still clicks.
    events().PointerDown(0, {360, 640});
    events().PointerUp(0, {362, 641});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag->begins, 1);
}

TEST_F(EventSystemTest, QueuedDeviceEventsReachWidgetsInTheInputPhase) {
    Canvas* canvas = MakeCanvas();
    Image* img =
        MakeImage(canvas->transform(), "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Queued events wait for the frame, so the count is still zero afterwards. Press and release
    // then arrive in the same frame and must still make a click.
    events().QueuePointerDown(0, {360, 640});
    events().QueuePointerUp(0, {360, 640});
    EXPECT_EQ(clicks, 0);
    Frame();
    EXPECT_EQ(clicks, 1);
    // A cancelled press (focus lost) never clicks.
    events().QueuePointerDown(0, {360, 640});
    events().QueuePointerCancel(0);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    // Pointers over nothing the UI draws are not over the UI.
    events().PointerDown(3, {50, 50});
    // Play covers 260..460 by 590..690, so (50, 50) hits nothing. The pointer is still tracked as
    // down; being down and being over the UI are separate answers.
    EXPECT_TRUE(events().IsPointerDown(3));
    EXPECT_FALSE(events().IsPointerOverUI(3));
}

}  // namespace
