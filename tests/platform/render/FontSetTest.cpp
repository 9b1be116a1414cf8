/*
 * Checks how FontSet measures, wraps and places text and what its glyph atlas holds. One instance
 * is loaded for the whole suite and shared by the fixture's tests, while the last test builds its
 * own to see a failed load. Results are mostly compared with each other or within tolerances, so
 * the tests do not depend on exact glyph metrics. In layout space y grows upwards, so a lower line
 * has smaller values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/FontSet.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

class FontSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = new FontSet();
        ASSERT_TRUE(fonts->Load());
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    // Leaves style and line spacing at their defaults. Tests compare the results with Bold
    // measurements, so they depend on bold being the default style.
    static TextLayoutParams Params(Rect box, float size, TextAnchor anchor, bool wrap = false) {
        TextLayoutParams p;
        p.box = box;
        p.size = size;
        p.anchor = anchor;
        p.wrap = wrap;
        return p;
    }
    // The horizontal extent of laid-out glyph boxes.
    static std::pair<float, float> InkSpan(const std::vector<GlyphQuad>& quads) {
        // The limits start out crossed, so the first quad sets both; an empty list returns them
        // crossed.
        float lo = 1e9f, hi = -1e9f;
        for (const GlyphQuad& q : quads) {
            lo = std::min(lo, q.screen.x);
            hi = std::max(hi, q.screen.xMax());
        }
        return {lo, hi};
    }
    static FontSet* fonts;
};
FontSet* FontSetTest::fonts = nullptr;

}  // namespace

TEST_F(FontSetTest, WidthGrowsWithTextAndScalesWithSize) {
    const std::string text = "Coins: 1,250 x3 WAVY";
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        // Starting from zero also requires the first character to have a width, and the strict
        // comparison requires the same of the spaces.
        float last = 0;
        for (size_t n = 1; n <= text.size(); ++n) {
            float w = fonts->MeasureWidth(text.substr(0, n), 32, style);
            EXPECT_GT(w, last) << "prefix " << n;
            last = w;
        }
        float w20 = fonts->MeasureWidth(text, 20, style), w40 = fonts->MeasureWidth(text, 40, style);
        // Width must follow size in proportion, which rounding each glyph to whole pixels would
        // break.
        EXPECT_NEAR(w40, 2 * w20, 1e-3f);
    }
    EXPECT_GT(fonts->MeasureWidth("Shelf", 32, FontStyle::Bold),
              fonts->MeasureWidth("Shelf", 32, FontStyle::Regular));
    EXPECT_GT(fonts->MeasureWidth("WWW", 32, FontStyle::Bold),
              fonts->MeasureWidth("iii", 32, FontStyle::Bold) * 2);
    EXPECT_EQ(fonts->MeasureWidth("", 32, FontStyle::Bold), 0.0f);
    // Characters outside the set stand in as '?'.
    EXPECT_FLOAT_EQ(fonts->MeasureWidth("a\xE4\xB8\xAD"
                                        "b",
                                        32, FontStyle::Regular),
                    fonts->MeasureWidth("a?b", 32, FontStyle::Regular));
    EXPECT_GT(fonts->MeasureWidth("\xE2\x82\xAC", 32, FontStyle::Regular), 0.0f);  // euro sign is in the set
}

TEST_F(FontSetTest, LineHeightAndLineBreaks) {
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        float lh = fonts->LineHeight(30, style);
        EXPECT_GT(lh, 30.0f);
        EXPECT_LT(lh, 45.0f);
        EXPECT_NEAR(lh, fonts->Ascent(30, style) + fonts->Descent(30, style), 3.0f);
        EXPECT_GT(fonts->Ascent(30, style), 2 * fonts->Descent(30, style));
    }
    // The empty box sets no limit here, because wrapping is off.
    TextSize one = fonts->Measure("Mart", Params({}, 30, TextAnchor::UpperLeft));
    TextSize two = fonts->Measure("Mart\nopen", Params({}, 30, TextAnchor::UpperLeft));
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.height, 2 * one.height);
    TextLayoutParams spaced = Params({}, 30, TextAnchor::UpperLeft);
    spaced.lineSpacing = 1.5f;
    // The spacing applies to both lines, the last one included: 2 x 1.5 = 3 line heights.
    EXPECT_FLOAT_EQ(fonts->Measure("Mart\nopen", spaced).height, 3 * one.height);
}

TEST_F(FontSetTest, WrappingKeepsEveryLineInsideTheBox) {
    const std::string text = "Customers take products from the shelves and pay at the desk";
    float full = fonts->MeasureWidth(text, 28, FontStyle::Bold);
    int lastLines = 1;
    // The widths shrink from one that fits the whole text down to 120, so the line count may only
    // stay or rise from pass to pass.
    for (float width : {full + 1, full * 0.6f, full * 0.3f, 120.0f}) {
        TextLayoutParams p = Params({0, 0, width, 600}, 28, TextAnchor::UpperLeft, true);
        TextSize size = fonts->Measure(text, p);
        EXPECT_LE(size.width, width + 0.01f) << width;
        EXPECT_GE(size.lines, lastLines) << width;
        lastLines = size.lines;
        std::vector<GlyphQuad> quads;
        fonts->Layout(text, p, quads);
        // Lines stack downwards from the top of the box.
        float lowest = 1e9f;
        for (const GlyphQuad& q : quads) lowest = std::min(lowest, q.screen.y);
        // The last of n lines must reach below the top edge less n - 1 line heights; with three
        // lines that is 600 less two line heights, plus 1 of slack.
        EXPECT_LT(lowest, 600 - (size.lines - 1) * fonts->LineHeight(28, FontStyle::Bold) + 1) << width;
    }
    EXPECT_EQ(fonts->Measure(text, Params({0, 0, full + 1, 100}, 28, TextAnchor::UpperLeft, true)).lines, 1);
    EXPECT_GE(lastLines, 4);
    // A single word wider than the box is broken inside the word.
    TextSize word = fonts->Measure("Supermarket", Params({0, 0, 60, 100}, 28, TextAnchor::UpperLeft, true));
    EXPECT_GT(word.lines, 1);
    EXPECT_LE(word.width, 60.01f);
}

TEST_F(FontSetTest, LayoutHonoursTheAnchor) {
    const Rect box{100, 200, 400, 80};
    const char* text = "Buy 250";
    float width = fonts->MeasureWidth(text, 36, FontStyle::Bold);
    struct Case {
        TextAnchor anchor;
        // The middle of the text, not of the box: text anchored left starts at the box edge, so
        // its middle lies half its width further in.
        float expectedCentreX;
    } cases[] = {{TextAnchor::MiddleLeft, box.x + width / 2},
                 {TextAnchor::MiddleCenter, box.center().x},
                 {TextAnchor::MiddleRight, box.xMax() - width / 2},
                 {TextAnchor::UpperCenter, box.center().x},
                 {TextAnchor::LowerRight, box.xMax() - width / 2}};
    for (const Case& c : cases) {
        std::vector<GlyphQuad> quads;
        fonts->Layout(text, Params(box, 36, c.anchor), quads);
        ASSERT_EQ(quads.size(), 6u);  // the space has no glyph quad
        auto [lo, hi] = InkSpan(quads);
        // Glyph boxes carry the field's padding on both sides, so their span centres on the pen span.
        EXPECT_NEAR((lo + hi) / 2, c.expectedCentreX, 4.0f) << int(c.anchor);
        // Texture coordinates are fractions of the atlas, so a glyph's rectangle must stay within
        // 0 to 1.
        for (const GlyphQuad& q : quads) {
            EXPECT_GE(q.uv.x, 0);
            EXPECT_GE(q.uv.y, 0);
            EXPECT_LE(q.uv.x + q.uv.width, 1);
            EXPECT_LE(q.uv.y + q.uv.height, 1);
        }
    }
    // Gives the height of the middle of a single letter, where a larger value means higher up.
    auto vertical = [&](TextAnchor a) {
        std::vector<GlyphQuad> quads;
        fonts->Layout("H", Params(box, 36, a), quads);
        return quads.at(0).screen.center().y;
    };
    EXPECT_GT(vertical(TextAnchor::UpperLeft), vertical(TextAnchor::MiddleLeft));
    EXPECT_GT(vertical(TextAnchor::MiddleLeft), vertical(TextAnchor::LowerLeft));
    // A capital letter centred in the box sits in the middle of it.
    EXPECT_NEAR(vertical(TextAnchor::MiddleCenter), box.center().y, 3.0f);
    // A zero-sized box is a point: centred text straddles it.
    std::vector<GlyphQuad> quads;
    fonts->Layout("Thief!", Params({300, 300, 0, 0}, 24, TextAnchor::MiddleCenter), quads);
    auto [lo, hi] = InkSpan(quads);
    EXPECT_LT(lo, 300);
    EXPECT_GT(hi, 300);
}

TEST_F(FontSetTest, AtlasHoldsADistanceFieldOfEachGlyph) {
    const Image& atlas = fonts->Atlas();
    ASSERT_EQ(atlas.channels, 1);
    ASSERT_FALSE(atlas.empty());
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        std::vector<GlyphQuad> quads;
        TextLayoutParams p;
        p.style = style;
        fonts->Layout("I", p, quads);
        ASSERT_EQ(quads.size(), 1u);
        const Rect& uv = quads[0].uv;
        int x0 = int(uv.x * atlas.width), y0 = int(uv.y * atlas.height);
        // Adding 0.5 rounds to the nearest texel, since the product can fall just short of a whole
        // number.
        int w = int(uv.width * atlas.width + 0.5f), h = int(uv.height * atlas.height + 0.5f);
        // Inside the stem the field is above the edge value, at the padded border it is far outside.
        EXPECT_GT(*atlas.At(x0 + w / 2, y0 + h / 2), 128);
        EXPECT_LT(*atlas.At(x0, y0), 16);
        EXPECT_LT(*atlas.At(x0 + w - 1, y0 + h - 1), 16);
    }
}

// A failed load must leave an object that can still be asked: text has no width, but a line keeps
// a positive height, so callers can go on stacking lines.
TEST(FontSet, LoadFailsCleanlyWithoutTheFontFiles) {
    FontSet fonts;
    EXPECT_FALSE(fonts.Load("/nonexistent/fonts"));
    EXPECT_FALSE(fonts.IsLoaded());
    EXPECT_EQ(fonts.MeasureWidth("abc", 20, FontStyle::Bold), 0.0f);
    EXPECT_GT(fonts.LineHeight(20, FontStyle::Bold), 0.0f);
}
