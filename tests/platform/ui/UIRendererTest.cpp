#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderer.h"

using namespace UiTest;
using Engine::Render::RenderFrame;
using Engine::Render::UiItem;

namespace {

class UIRendererTest : public UiFixture {
protected:
    RenderFrame& Build() {
        frame.Clear();
        UIRenderer::BuildUI(frame);
        return frame;
    }
    RenderFrame frame;
};

struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Render::FillMethod drawnMethod;
    Render::FillOrigin drawnOrigin;
};

TEST_F(UIRendererTest, FilledImagesCarryTheirFillIntoTheList) {
    const FillCase cases[] = {
        {FillMethod::Horizontal, OriginHorizontal::Left, true, 0.25f, Render::FillMethod::Horizontal,
         Render::FillOrigin::Left},
        {FillMethod::Horizontal, OriginHorizontal::Right, true, 0.5f, Render::FillMethod::Horizontal,
         Render::FillOrigin::Right},
        {FillMethod::Vertical, OriginVertical::Bottom, true, 0.75f, Render::FillMethod::Vertical,
         Render::FillOrigin::Bottom},
        {FillMethod::Vertical, OriginVertical::Top, true, 0.1f, Render::FillMethod::Vertical,
         Render::FillOrigin::Top},
        {FillMethod::Radial360, Origin360::Top, false, 0.65f, Render::FillMethod::Radial360,
         Render::FillOrigin::Top},
        {FillMethod::Radial360, Origin360::Right, true, 1.5f, Render::FillMethod::Radial360,
         Render::FillOrigin::Right},
    };
    Canvas* canvas = MakeCanvas();
    for (const FillCase& c : cases) {
        Image* img =
            MakeImage(canvas->transform(), "Progress", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {80, 80}});
        img->type = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        img->shape = ImageShape::Circle;
        img->borderWidth = 9;
        ASSERT_EQ(Build().ui.size(), 1u);
        const UiItem& q = frame.ui[0];
        EXPECT_EQ(q.fill, c.drawnMethod);
        EXPECT_EQ(q.fillOrigin, c.drawnOrigin);
        EXPECT_EQ(q.fillClockwise, c.clockwise);
        EXPECT_FLOAT_EQ(q.fillAmount, std::min(c.amount, 1.0f));
        EXPECT_EQ(q.rect, (Rect{100, 200, 80, 80}));
        EXPECT_FLOAT_EQ(q.cornerRadius, 40);
        EXPECT_FLOAT_EQ(q.borderWidth, 9);
        Object::Destroy(img->gameObject());
        Frame();
    }
    // An empty fill draws nothing; a simple image ignores the fill settings.
    Image* img = MakeImage(canvas->transform(), "Bar");
    img->type = ImageType::Filled;
    img->fillAmount = 0;
    EXPECT_TRUE(Build().ui.empty());
    img->type = ImageType::Simple;
    ASSERT_EQ(Build().ui.size(), 1u);
    EXPECT_EQ(frame.ui[0].fill, Render::FillMethod::None);
}

TEST_F(UIRendererTest, GroupsFadeMasksClipAndOrderFollowsTheHierarchy) {
    Screen::SetSize(1440, 2560);  // scale 2
    Canvas* top = MakeCanvas(10, "Top");
    MakeImage(top->transform(), "Toast", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10}});
    Canvas* canvas = MakeCanvas(0, "Hud");
    Image* panel = MakeImage(canvas->transform(), "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    panel->color = Color(1, 1, 1, 0.8f);
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->gameObject()->AddComponent<RectMask2D>();
    Image* child = MakeImage(panel->transform(), "Child", {{0, 0}, {0, 0}, {0, 0}, {150, 50}, {100, 100}});
    child->color = Color::Hex(0xFF0000);
    auto* label = MakeRect(panel->transform(), "Label")->gameObject()->AddComponent<Text>();
    label->SetText("250");
    label->SetFontSize(30);
    label->outlineWidth = 3;

    Build();
    ASSERT_EQ(frame.ui.size(), 4u);
    // Canvas order first, then parent before children in sibling order.
    EXPECT_FLOAT_EQ(frame.ui[0].color.a, 0.8f * 0.5f);
    EXPECT_EQ(frame.ui[0].rect, (Rect{200, 200, 400, 200}));
    EXPECT_EQ(frame.ui[0].clip, Rect{}) << "a mask does not clip its own graphic";
    EXPECT_EQ(frame.ui[1].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(frame.ui[1].rect, (Rect{500, 300, 200, 200})) << "hangs out of the panel";
    EXPECT_EQ(frame.ui[1].clip, (Rect{200, 200, 400, 200})) << "clipped to the panel";
    ASSERT_EQ(frame.ui[2].kind, UiItem::Kind::Text);
    EXPECT_EQ(frame.TextOf(frame.ui[2]), "250");
    EXPECT_FLOAT_EQ(frame.ui[2].text.size, 60);
    EXPECT_FLOAT_EQ(frame.ui[2].outlineWidth, 6);
    EXPECT_EQ(frame.ui[3].rect, (Rect{710, 1270, 20, 20})) << "the higher canvas draws last";

    // A group faded out hides its subtree; an inactive child is skipped.
    child->gameObject()->SetActive(false);
    EXPECT_EQ(Build().ui.size(), 3u);
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(Build().ui.size(), 1u);
}

TEST_F(UIRendererTest, NestedCanvasOverridingSortingDrawsAsItsOwnLayer) {
    Canvas* canvas = MakeCanvas();
    Image* popup =
        MakeImage(canvas->transform(), "Popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300}});
    auto* layer = popup->gameObject()->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = 3;
    Image* after =
        MakeImage(canvas->transform(), "After", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50}});
    after->color = Color::Hex(0x00FF00);
    Build();
    ASSERT_EQ(frame.ui.size(), 2u);
    EXPECT_EQ(frame.ui[0].color, Color::Hex(0x00FF00)) << "the later sibling is under the popup's own layer";
    EXPECT_EQ(frame.ui[1].rect.width, 300);
    EXPECT_EQ(EventSystem::Current().Raycast({360, 640}), popup->gameObject());
    layer->overrideSorting = false;
    Build();
    EXPECT_EQ(frame.ui[1].color, Color::Hex(0x00FF00));
}

TEST_F(UIRendererTest, SpritesReferenceTheAtlasAndKeepTheirAspect) {
    SpriteAtlas& atlas = SpriteAtlas::Default();
    const int before = atlas.revision();
    const Sprite* square = atlas.Add("test_square", [](SpriteCanvas& c) {
        c.Fill(SpriteCanvas::Box({64, 64}, {50, 50}), Color::white());
    });
    ASSERT_NE(square, nullptr);
    EXPECT_NE(atlas.revision(), before) << "the front end uploads the picture again";
    EXPECT_EQ(atlas.Add("test_square", {}), square) << "a name is painted once";
    EXPECT_EQ(atlas.Find("test_square"), square);
    EXPECT_EQ(atlas.Find("no such sprite"), nullptr);

    Canvas* canvas = MakeCanvas();
    Image* icon = MakeImage(canvas->transform(), "Icon", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100}});
    icon->SetSprite(square);
    icon->preserveAspect = true;
    Build();
    ASSERT_EQ(frame.ui.size(), 1u);
    EXPECT_EQ(frame.ui[0].uv, square->uv);
    EXPECT_EQ(frame.ui[0].rect, (Rect{100, 0, 100, 100})) << "square sprite centred in a wide box";
    icon->SetNativeSize();
    EXPECT_EQ(icon->rectTransform()->size(), (Vector2{128, 128}));
}

TEST_F(UIRendererTest, AddedSpritesArePaintedOnlyWhenThePictureIsRead) {
    SpriteAtlas& atlas = SpriteAtlas::Default();
    int paints = 0;
    const Sprite* s = atlas.Add("lazily painted test sprite", [&paints](SpriteCanvas& c) {
        ++paints;
        c.Fill(SpriteCanvas::Circle({64, 64}, 40), Color::white());
    });
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(paints, 0) << "a run that never draws never paints";
    EXPECT_EQ(atlas.Find("lazily painted test sprite"), s);

    const Render::Image& img = atlas.image();
    EXPECT_EQ(paints, 1);
    const int x0 = static_cast<int>(s->uv.x * img.width), y0 = static_cast<int>(s->uv.y * img.height);
    EXPECT_GT(img.At(x0 + 64, y0 + 64)[3], 250);
    EXPECT_EQ(img.At(x0 + 2, y0 + 2)[3], 0);
    atlas.image();
    EXPECT_EQ(paints, 1) << "each sprite is painted once";
}

}  // namespace
