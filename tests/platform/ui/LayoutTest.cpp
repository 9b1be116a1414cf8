/*
 * Checks where the layout groups, the grid and the content size fitter put and size their
 * children, and when layout runs at all. Each test builds a panel under the fixture's canvas, sets
 * the group's fields, runs a frame to let layout happen, and then reads the rectangles back.
 * Positions are compared from the panel's top-left corner with y pointing down, so the expected
 * numbers read like a drawing. A frame between a change and its check is essential, since these
 * tests rely on it to apply the layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

using namespace UiTest;

namespace {

class LayoutTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // A panel pinned to the canvas's top-left corner.
    RectTransform* Panel(Vector2 size) {
        return MakeRect(canvas->transform(), "Panel", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, size});
    }
    // A child that asks for `preferred` (and `min`, when given) through a LayoutElement.
    RectTransform* Child(RectTransform* parent, Vector2 preferred, Vector2 min = {-1, -1}) {
        // The rectangle itself also starts at the preferred size. That is why the case without
        // size control still expects 100 x 50 and 80 x 60: the group then keeps what the child
        // already has.
        RectTransform* rt =
            MakeRect(parent->transform(), "Child", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, preferred});
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = preferred.x;
        e->preferredHeight = preferred.y;
        e->minWidth = min.x;
        e->minHeight = min.y;
        return rt;
    }
    Canvas* canvas = nullptr;
};

// The vertical flag selects the group class, the force-expand flag that is set and the axis whose
// preferred size is checked.
struct LineCase {
    const char* name;
    bool vertical;
    Vector2 panel;
    TextAnchor alignment;
    bool controlSize;
    bool forceExpand;            // along the line
    std::vector<Rect> expected;  // from the panel's top-left corner: x, y down, width, height
};

// Children ask for 100 x 50 and 80 x 60 (minimum 60 x 20 and 50 x 30); padding left 10, right 20,
// top 30, bottom 40; spacing 5.
TEST_F(LayoutTest, LineGroupsPlaceChildrenByPaddingSpacingAndAlignment) {
    // In the 300 x 400 panel, padding leaves 270 x 330, and the children with their spacing take
    // 50 + 5 + 60 = 115, a surplus of 215. Centring starts at 30 + 107.5 = 137.5, and expanding
    // adds 107.5 to each child. In the 150 high panel only 75 is left for children that want 110
    // and need at least 50, so each gets 25/60 of the way from minimum to preferred: 20 + 12.5 =
    // 32.5 and 30 + 12.5 = 42.5.
    const LineCase cases[] = {
        {"vertical, upper left",
         true,
         {300, 400},
         TextAnchor::UpperLeft,
         true,
         false,
         {{10, 30, 100, 50}, {10, 85, 80, 60}}},
        {"vertical, middle centre",
         true,
         {300, 400},
         TextAnchor::MiddleCenter,
         true,
         false,
         {{95, 137.5f, 100, 50}, {105, 192.5f, 80, 60}}},
        {"vertical, lower right",
         true,
         {300, 400},
         TextAnchor::LowerRight,
         true,
         false,
         {{180, 245, 100, 50}, {200, 300, 80, 60}}},
        {"vertical, expanded: the surplus is shared",
         true,
         {300, 400},
         TextAnchor::UpperLeft,
         true,
         true,
         {{10, 30, 100, 157.5f}, {10, 192.5f, 80, 167.5f}}},
        {"vertical, too short: children shrink towards their minimum",
         true,
         {300, 150},
         TextAnchor::UpperLeft,
         true,
         false,
         {{10, 30, 100, 32.5f}, {10, 67.5f, 80, 42.5f}}},
        {"vertical, sizes not controlled: own sizes kept",
         true,
         {300, 400},
         TextAnchor::UpperCenter,
         false,
         false,
         {{95, 30, 100, 50}, {105, 85, 80, 60}}},
        {"horizontal, middle left",
         false,
         {400, 200},
         TextAnchor::MiddleLeft,
         true,
         false,
         {{10, 70, 100, 50}, {115, 65, 80, 60}}},
        {"horizontal, expanded",
         false,
         {400, 200},
         TextAnchor::UpperLeft,
         true,
         true,
         {{10, 30, 192.5f, 50}, {207.5f, 30, 172.5f, 60}}},
    };
    for (const LineCase& c : cases) {
        RectTransform* panel = Panel(c.panel);
        HorizontalOrVerticalLayoutGroup* group;
        if (c.vertical)
            group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
        else
            group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom.
        group->padding = {10, 20, 30, 40};
        group->spacing = 5;
        group->childAlignment = c.alignment;
        // Size control is switched for both axes together, but expansion only along the line.
        // Across it, the expected sizes stay at what each child asks for.
        group->childControlWidth = group->childControlHeight = c.controlSize;
        (c.vertical ? group->childForceExpandHeight : group->childForceExpandWidth) = c.forceExpand;
        std::vector<RectTransform*> kids = {Child(panel, {100, 50}, {60, 20}),
                                            Child(panel, {80, 60}, {50, 30})};
        Frame();
        for (size_t i = 0; i < kids.size(); ++i)
            ExpectRectNear(FromTopLeft(kids[i]), c.expected[i], 1e-3f,
                           std::string(c.name) + " child " + std::to_string(i));
        // The group reports what it needs to its own parent.
        int along = c.vertical ? 1 : 0;
        EXPECT_FLOAT_EQ(group->GetPreferredSize(along), c.vertical ? 70 + 50 + 5 + 60 : 30 + 100 + 5 + 80)
            << c.name;
        // The canvas is shared by all cases of this test, so each panel is removed before the next
        // is built.
        Object::Destroy(panel->gameObject());
        Frame();
    }
}

// The expected cells are listed in child order, not by position on the panel, so they show the
// path along which the grid is filled.
struct GridCase {
    const char* name;
    GridCorner corner;
    GridAxis axis;
    GridConstraint constraint;
    // Columns or rows, depending on the constraint; the flexible case passes 0 and lets the width
    // decide.
    int count;
    TextAnchor alignment;
    std::vector<Vector2> expected;  // top-left of each cell, from the panel's top-left corner
};

// Five 100 x 80 cells with spacing 10 x 5 in a 400 x 300 panel padded by 5.
TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
    // Cells step by 110 across and 85 down. The start corner changes the filling order but not the
    // place of the block, so starting at the upper right puts the first cell at x 225, not at the
    // panel's edge. In the flexible case 390 is free: three columns take 320 and four would take
    // 430. The spare 70 and 125 are halved for centring, giving 5 + 35 = 40 and 5 + 62.5 = 67.5.
    const GridCase cases[] = {
        {"three columns from the upper left",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         TextAnchor::UpperLeft,
         {{5, 5}, {115, 5}, {225, 5}, {5, 90}, {115, 90}}},
        {"three columns from the upper right",
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         TextAnchor::UpperLeft,
         {{225, 5}, {115, 5}, {5, 5}, {225, 90}, {115, 90}}},
        {"two rows filled down first",
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         GridConstraint::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         {{5, 5}, {5, 90}, {115, 5}, {115, 90}, {225, 5}}},
        {"as many columns as fit, centred",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::Flexible,
         0,
         TextAnchor::MiddleCenter,
         {{40, 67.5f}, {150, 67.5f}, {260, 67.5f}, {40, 152.5f}, {150, 152.5f}}},
        {"from the lower left",
         GridCorner::LowerLeft,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         TextAnchor::UpperLeft,
         {{5, 90}, {115, 90}, {225, 90}, {5, 5}, {115, 5}}},
    };
    for (const GridCase& c : cases) {
        RectTransform* panel = Panel({400, 300});
        auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
        grid->padding = {5, 5, 5, 5};
        grid->cellSize = {100, 80};
        grid->spacing = {10, 5};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->childAlignment = c.alignment;
        std::vector<RectTransform*> kids;
        // The cells start with stretched anchors and a size delta of 3 x 3, so the grid has to
        // override both to reach 100 x 80.
        for (int i = 0; i < 5; ++i)
            kids.push_back(MakeRect(panel->transform(), "Cell", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {3, 3}}));
        Frame();
        for (size_t i = 0; i < kids.size(); ++i)
            ExpectRectNear(FromTopLeft(kids[i]), {c.expected[i].x, c.expected[i].y, 100, 80}, 1e-3f,
                           std::string(c.name) + " cell " + std::to_string(i));
        Object::Destroy(panel->gameObject());
        Frame();
    }
}

TEST_F(LayoutTest, ContentSizeFitterSizesTextAndGroupsToTheirContent) {
    // The sizes expected below are measured with the loaded fonts, so the test stops here without
    // them.
    ASSERT_TRUE(Fonts().IsLoaded());
    // A label as wide and tall as its words.
    RectTransform* label = MakeRect(canvas->transform(), "Label");
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("Coins");
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    Frame();
    Vector2 small = label->size();
    // No style is set on the text, so measuring with Bold relies on that being its default.
    EXPECT_NEAR(small.x, Fonts().MeasureWidth("Coins", 40, FontStyle::Bold), 1e-3f);
    EXPECT_NEAR(small.y, Fonts().LineHeight(40, FontStyle::Bold), 1e-3f);
    text->SetText("Coins 1,250");
    Frame();
    EXPECT_GT(label->size().x, small.x + 50);
    EXPECT_FLOAT_EQ(label->size().y, small.y);

    // A wrapped paragraph of fixed width grows taller, line by line, as its words grow.
    RectTransform* para =
        MakeRect(canvas->transform(), "Paragraph", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {}, {200, 10}});
    auto* body = para->gameObject()->AddComponent<Text>();
    body->SetFontSize(20);
    body->SetWrap(true);
    body->SetText("Stock");
    auto* paraFit = para->gameObject()->AddComponent<ContentSizeFitter>();
    // Only the height is fitted; the width must stay 200, because it decides where the lines
    // break.
    paraFit->verticalFit = FitMode::PreferredSize;
    Frame();
    float line = Fonts().LineHeight(20, FontStyle::Bold);
    EXPECT_NEAR(para->size().y, line, 1e-3f);
    body->SetText("Stock the shelves, then collect the money from the desk before it piles up");
    Frame();
    EXPECT_FLOAT_EQ(para->size().x, 200);
    // A lower bound, since the exact number of lines depends on the font's glyph widths.
    EXPECT_GE(para->size().y, 3 * line - 1e-3f);

    // A vertical list sized to its rows; a row switched on grows it on the next frame.
    RectTransform* list = Panel({300, 10});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 8, 8};
    group->spacing = 4;
    auto* listFit = list->gameObject()->AddComponent<ContentSizeFitter>();
    listFit->verticalFit = FitMode::PreferredSize;
    Child(list, {300, 60});
    RectTransform* hidden = Child(list, {300, 40});
    // An inactive row adds neither its height nor a spacing, so the list is 76 high at first and
    // 120 once the row is on.
    hidden->gameObject()->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(list->size().y, 8 + 60 + 8);
    hidden->gameObject()->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(list->size().y, 8 + 60 + 4 + 40 + 8);
    EXPECT_FLOAT_EQ(FromTopLeft(hidden).y, 8 + 60 + 4);
}

TEST_F(LayoutTest, LayoutRunsOnlyWhenSomethingChanged) {
    RectTransform* panel = Panel({300, 400});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    RectTransform* a = Child(panel, {100, 50});
    RectTransform* b = Child(panel, {100, 50});
    Frame();
    // The counter is static and keeps running, so the test compares it with a reading taken after
    // the first layout has settled.
    uint64_t passes = LayoutRebuilder::PassCount();
    Frames(5);
    EXPECT_EQ(LayoutRebuilder::PassCount(), passes) << "clean frames lay nothing out";
    // A plain field write is noticed.
    group->spacing = 10;
    // One changed field costs exactly one pass, and b moves to 50 + 10 = 60.
    Frame();
    EXPECT_EQ(LayoutRebuilder::PassCount(), passes + 1);
    EXPECT_FLOAT_EQ(FromTopLeft(b).y, 60);
    // So is a reorder.
    b->transform()->SetAsFirstSibling();
    Frame();
    EXPECT_FLOAT_EQ(FromTopLeft(a).y, 60);
    EXPECT_FLOAT_EQ(FromTopLeft(b).y, 0);
    // Moving an element (a tween on a label) is not a layout change.
    passes = LayoutRebuilder::PassCount();
    RectTransform* free = MakeRect(canvas->transform(), "Free");
    Frame();
    // Read again after Free's first frame, so that a pass caused by adding it is not blamed on the
    // moves below.
    passes = LayoutRebuilder::PassCount();
    for (int i = 0; i < 3; ++i) {
        free->SetAnchoredPosition({float(i), 0});
        Frame();
    }
    EXPECT_EQ(LayoutRebuilder::PassCount(), passes);
}

}  // namespace
