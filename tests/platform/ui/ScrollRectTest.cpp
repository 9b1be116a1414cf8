#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"

using namespace UiTest;

namespace {

// A 400 x 500 viewport at the screen's centre (160..560, 390..890) holding a 400 x 1500 content
// pinned to its top: the content can scroll up by 1000.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* view = MakeImage(canvas->transform(), "Viewport",
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 500}});
        view->gameObject()->AddComponent<RectMask2D>();
        content = MakeRect(view->transform(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1500}});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        Frame();
    }
    // Drags from the viewport's middle by dy pixels in steps, one frame per step.
    void Drag(float dy, int steps = 10) {
        EventSystem& es = EventSystem::Current();
        Vector2 p{360, 640};
        es.PointerDown(0, p);
        for (int i = 1; i <= steps; ++i) {
            es.PointerMove(0, p + Vector2{0, dy * i / steps});
            Frame();
        }
        es.PointerUp(0, p + Vector2{0, dy});
    }
    float Y() const { return content->anchoredPosition().y; }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ClampedContentStopsAtBothEnds) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    Drag(300);
    EXPECT_FLOAT_EQ(Y(), 300);
    Drag(2000);
    EXPECT_FLOAT_EQ(Y(), 1000) << "the bottom of the content reached the bottom of the view";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Drag(-5000);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(Y(), 750);
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastTheEndAndSpringsBack) {
    scroll->inertia = false;
    Drag(-300);
    float pulled = Y();
    EXPECT_LT(pulled, 0) << "pulled past the top";
    EXPECT_GT(pulled, -300) << "with resistance";
    RunFor(1.0f);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollRectTest, InertiaKeepsAFlickGoingAndDecays) {
    scroll->movementType = MovementType::Clamped;
    Drag(200, 4);
    float released = Y();
    float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100);
    Frames(10);
    EXPECT_GT(Y(), released + 10) << "glides on after the release";
    EXPECT_LT(scroll->velocity().y, speed);
    RunFor(10);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(Y(), 1000);
    // A touch stops the glide at once.
    scroll->SetVelocity({0, 500});
    EventSystem::Current().PointerDown(0, {360, 640});
    EXPECT_EQ(scroll->velocity(), Vector2{});
    EventSystem::Current().PointerUp(0, {360, 640});
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewRestsAtItsPivotEnd) {
    content->SetSizeDelta({0, 200});
    Frame();
    Drag(150);
    RunFor(1);
    EXPECT_NEAR(Y(), 0, 0.5f);
    Drag(-150);
    RunFor(1);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

}  // namespace
