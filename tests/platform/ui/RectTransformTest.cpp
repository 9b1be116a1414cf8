#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/core/Screen.h"

using namespace UiTest;

namespace {

class RectTransformTest : public UiFixture {};

struct AnchorCase {
    const char* name;
    Placement placement;
    Rect canvasRect;  // expected, in canvas units from the canvas's lower-left corner
};

// Screen 1440 x 2560 against a 720 x 1280 reference: two pixels per canvas unit.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangleOnAScaledCanvas) {
    Screen::SetSize(1440, 2560);
    Canvas* canvas = MakeCanvas();
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    const AnchorCase cases[] = {
        {"centre point, centre pivot",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}},
         {320, 635, 100, 50}},
        {"top-left point, top-left pivot",
         {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}},
         {20, 1200, 100, 50}},
        {"bottom-right point, bottom-right pivot",
         {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {80, 40}},
         {635, 5, 80, 40}},
        {"centre point, pivot off the rectangle",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {2, 0}, {0, 0}, {50, 50}},
         {260, 640, 50, 50}},
        {"full stretch with insets",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-5, 5}, {-30, -70}},
         {10, 40, 690, 1210}},
        {"bottom edge stretch", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-40, 100}}, {20, 50, 680, 100}},
        {"right half stretch, top pivot",
         {{0.5f, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, -100}},
         {360, 100, 360, 1180}},
    };
    for (const AnchorCase& c : cases) {
        RectTransform* rt = MakeRect(canvas->transform(), c.name, c.placement);
        ExpectRectNear(InParent(rt),
                       {c.canvasRect.x - 360, c.canvasRect.y - 640, c.canvasRect.width, c.canvasRect.height},
                       1e-3f, c.name);
        // On screen everything is twice as large, from the screen's lower-left corner.
        Rect expectedScreen{c.canvasRect.x * 2, c.canvasRect.y * 2, c.canvasRect.width * 2,
                            c.canvasRect.height * 2};
        ExpectRectNear(rt->Geometry().AxisAligned(), expectedScreen, 1e-2f, c.name);
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, expectedScreen.x, 1e-2f) << c.name;
        EXPECT_NEAR(corners[2].y, expectedScreen.yMax(), 1e-2f) << c.name;
    }
}

TEST_F(RectTransformTest, NestedRectanglesFollowParentSizeAndScale) {
    Screen::SetSize(720, 1280);
    Canvas* canvas = MakeCanvas();
    // A 400 x 300 panel whose lower-left corner is at canvas (100, 200).
    RectTransform* panel =
        MakeRect(canvas->transform(), "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}});
    RectTransform* inner =
        MakeRect(panel->transform(), "Inner", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    RectTransform* badge =
        MakeRect(inner->transform(), "Badge", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
    ExpectRectNear(inner->Geometry().AxisAligned(), {110, 210, 380, 280}, 1e-3f, "inner");
    ExpectRectNear(badge->Geometry().AxisAligned(), {470, 470, 40, 40}, 1e-3f, "badge at inner's top-right");

    // Resizing the panel moves and resizes what hangs off it.
    panel->SetSizeDelta({200, 100});
    ExpectRectNear(inner->Geometry().AxisAligned(), {110, 210, 180, 80}, 1e-3f, "inner after resize");
    ExpectRectNear(badge->Geometry().AxisAligned(), {270, 270, 40, 40}, 1e-3f, "badge after resize");

    // The panel's Transform scale (a popping screen) scales everything about the panel's pivot.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRectNear(inner->Geometry().AxisAligned(), {105, 205, 90, 40}, 1e-3f, "inner under scale");
    // The badge now spans (185..205, 235..255) on screen.
    EXPECT_TRUE(badge->ContainsScreenPoint({195, 245}));
    EXPECT_FALSE(badge->ContainsScreenPoint({180, 245}));
    EXPECT_FALSE(badge->ContainsScreenPoint({195, 258}));
}

TEST_F(RectTransformTest, TransformMovesAndAnchoredPositionStayInStep) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect(canvas->transform(), "Label", {{0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {50, 50}});
    // Screen-overlay world positions are screen pixels.
    EXPECT_EQ(rt->transform()->position(), (Vector3{100, 1180, 0}));
    // A follower label sets its world position to a screen point; the anchored position follows.
    rt->transform()->SetPosition({300, 1000, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, -280}));
    // A local move through the Transform (a shake, a tween) is taken in the same way.
    rt->transform()->SetLocalPosition(rt->transform()->localPosition() + Vector3{5, 0, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{305, -280}));
    rt->SetAnchoredPosition({10, -10});
    EXPECT_EQ(rt->transform()->position(), (Vector3{10, 1270, 0}));
}

TEST_F(RectTransformTest, SizeHelpersKeepAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect(canvas->transform(), "Bar", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}});
    EXPECT_FLOAT_EQ(rt->size().x, 360);
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->size().x, 500);
    EXPECT_EQ(rt->anchorMin(), (Vector2{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 140);
    rt->SetInsetAndSizeFromParentEdge(Edge::Top, 30, 60);
    ExpectRectNear(FromTopLeft(rt), {110, 30, 500, 60}, 1e-3f, "pinned to the top edge");
    rt->Stretch(10, 20, 30, 40);
    ExpectRectNear(InParent(rt), {-350, -600, 690, 1210}, 1e-3f, "stretched");
}

struct ScaleCase {
    Vector2 screen;
    float match;
    float expected;
};

TEST_F(RectTransformTest, ScalerFollowsWidthHeightOrABlend) {
    const ScaleCase cases[] = {
        {{720, 1280}, 0, 1},
        {{1440, 2560}, 0.5f, 2},
        {{1080, 1280}, 0, 1.5f},
        {{1080, 1280}, 1, 1},
        {{1440, 1280}, 0.5f, std::sqrt(2.0f)},
        {{360, 2560}, 0.5f, 1},  // half as wide, twice as tall: the blend cancels out
    };
    for (const ScaleCase& c : cases) {
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Canvas* canvas = MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        canvas->FitToScreen();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas always covers the screen exactly.
        ExpectRectNear(canvas->rectTransform()->Geometry().AxisAligned(), {0, 0, c.screen.x, c.screen.y},
                       1e-2f, "canvas covers the screen");
        Object::Destroy(canvas->gameObject());
        Frame();
    }
}

TEST_F(RectTransformTest, ScreenResizeReflowsAStretchedElementOnTheNextUpdate) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar =
        MakeRect(canvas->transform(), "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}});
    ExpectRectNear(bar->Geometry().AxisAligned(), {0, 1160, 720, 120}, 1e-3f, "before");
    Screen::SetSize(1080, 1920);  // same shape, 1.5 times larger
    Frame();
    ExpectRectNear(bar->Geometry().AxisAligned(), {0, 1740, 1080, 180}, 1e-2f, "after");
}

}  // namespace
