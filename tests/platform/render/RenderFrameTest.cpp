/*
 * Tests the frame as a list of things to draw, first filled by hand and then by BuildDemoFrame,
 * plus the names of key codes. A frame collects UI items, meshes and shadows; the current clip is
 * stored with each new item, and text goes into one buffer that TextOf reads back. The demo tests
 * share fonts loaded once for the suite and check that the scene is in view, the UI fits and a
 * rebuild keeps its memory.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/DemoFrame.h"
#include "platform/render/FontSet.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/WindowEvent.h"

using namespace Engine;
using namespace Engine::Render;

TEST(RenderFrame, TextsShareOneBufferAndClipAppliesToLaterItems) {
    RenderFrame f;
    TextLayoutParams p;
    f.AddQuad({0, 0, 10, 10}, Color::white());
    f.SetClip({5, 5, 100, 50});
    f.AddText("Coins", p, Color::white());
    f.AddText("", p, Color::white());
    f.AddImage({0, 0, 4, 4}, 3);
    // An empty Rect means no clipping, so x3 is unclipped while the items already added keep
    // theirs.
    f.SetClip({});
    f.AddText("x3", p, Color::black());
    ASSERT_EQ(f.ui.size(), 5u);
    EXPECT_EQ(f.TextOf(f.ui[1]), "Coins");
    EXPECT_EQ(f.TextOf(f.ui[2]), "");
    EXPECT_EQ(f.TextOf(f.ui[4]), "x3");
    EXPECT_EQ(f.ui[0].clip, Rect{});
    EXPECT_EQ(f.ui[1].clip, (Rect{5, 5, 100, 50}));
    EXPECT_EQ(f.ui[3].clip, (Rect{5, 5, 100, 50}));
    EXPECT_EQ(f.ui[3].texture, 3u);
    EXPECT_EQ(f.ui[4].clip, Rect{});
    // With a clip still set, Clear has to reset it along with the lists.
    f.SetClip({1, 1, 1, 1});
    f.Clear();
    EXPECT_TRUE(f.ui.empty());
    EXPECT_TRUE(f.textBuffer.empty());
    EXPECT_EQ(f.AddQuad({}, Color::white()).clip, Rect{}) << "Clear ends clipping";
}

class DemoFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = new FontSet();
        ASSERT_TRUE(fonts->Load());
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    static FontSet* fonts;
};
FontSet* DemoFrameTest::fonts = nullptr;

TEST_F(DemoFrameTest, SceneIsInViewAndUiFitsTheScreen) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1080, 1920}}) {
        RenderFrame f;
        BuildDemoFrame(f, *fonts, size.x, size.y);
        ASSERT_GT(f.meshes.size(), 100u);
        ASSERT_GE(f.shadows.size(), 2u);
        // Characters' shadows (the small ones) must be on screen, in front of the camera.
        for (const BlobShadow& s : f.shadows) {
            if (s.radius > 1.0f) continue;
            // The viewport's z is a distance in world units, which is why it can be compared with
            // the near plane, while x and y run from 0 to 1 across the screen.
            Vector3 p = f.camera.WorldToViewportPoint(s.position);
            EXPECT_GT(p.z, f.camera.nearClipPlane);
            EXPECT_GT(p.x, 0.1f);
            EXPECT_LT(p.x, 0.9f);
            EXPECT_GT(p.y, 0.1f);
            EXPECT_LT(p.y, 0.9f);
        }
        for (const MeshDraw& m : f.meshes) {
            EXPECT_GT(f.camera.WorldToScreenPoint(m.model.GetPosition()).z, f.camera.nearClipPlane);
        }
        for (const UiItem& item : f.ui) {
            const Rect& r = item.kind == UiItem::Kind::Quad ? item.rect : item.text.box;
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.xMax(), size.x);
            EXPECT_LE(r.yMax(), size.y);
            // Text with a zero-width box is left out, having no width to fit into.
            if (item.kind == UiItem::Kind::Text && r.width > 0) {
                TextSize t = fonts->Measure(f.TextOf(item), item.text);
                EXPECT_LE(t.width, r.width + 0.5f) << f.TextOf(item);
                EXPECT_LE(t.height, r.height + 0.5f) << f.TextOf(item);
            }
        }
    }
}

TEST_F(DemoFrameTest, RebuildingAFrameReusesItsBuffers) {
    RenderFrame f;
    BuildDemoFrame(f, *fonts, 720, 1280);
    // The first build grows the buffers; unchanged data pointers after that mean no reallocation.
    // The counts would grow if a rebuild added to the old content.
    const MeshDraw* meshes = f.meshes.data();
    const UiItem* ui = f.ui.data();
    const char* text = f.textBuffer.data();
    size_t meshCount = f.meshes.size(), uiCount = f.ui.size();
    for (int i = 0; i < 3; ++i) BuildDemoFrame(f, *fonts, 720, 1280);
    EXPECT_EQ(f.meshes.size(), meshCount);
    EXPECT_EQ(f.ui.size(), uiCount);
    EXPECT_EQ(f.meshes.data(), meshes);
    EXPECT_EQ(f.ui.data(), ui);
    EXPECT_EQ(f.textBuffer.data(), text);
}

TEST(KeyCode, EveryKeyHasItsOwnName) {
    std::set<std::string> names;
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        const char* n = KeyCodeName(static_cast<KeyCode>(k));
        // Must stop here on null, since building a std::string from a null pointer is undefined.
        ASSERT_NE(n, nullptr) << k;
        EXPECT_TRUE(names.insert(n).second) << n;
    }
    EXPECT_STREQ(KeyCodeName(KeyCode::W), "W");
    EXPECT_STREQ(KeyCodeName(KeyCode::F1), "F1");
    EXPECT_STREQ(KeyCodeName(KeyCode::GamepadDpadDown), "GamepadDpadDown");
}
