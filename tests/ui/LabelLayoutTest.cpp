// The follower layer's layout rule over crowded screens: every shown label stays clear of the
// others and of the HUD's widgets and inside the screen; crowding steps labels up, then aside,
// then shrinks them, and hides only what finds no room; the screen's edge clamps and marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/world/LabelLayout.h"

using Engine::Vector2;
using namespace LabelLayout;

namespace {

// What a shown label holds: its box, and at the edge the room around it for its arrow.
Box BoxOf(const Label& l) {
    const float pad = l.atEdge ? l.edgePad : 0.0f;
    const Vector2 half = l.size * (0.5f * l.scale) + Vector2{pad, pad};
    return {l.at - half, l.at + half};
}

struct Expect {
    size_t index;
    bool shown;
    bool atHome;  // at the point it wanted
    bool atEdge;
    Vector2 edgeDirection;
};

struct Case {
    std::string name;
    Vector2 screen;
    std::vector<Box> blockers;
    std::vector<Label> labels;
    std::vector<Expect> expect;
};

Label L(Vector2 want, Vector2 size, LabelRank rank, float edgePad = 0) {
    Label l;
    l.want = want;
    l.size = size;
    l.rank = rank;
    l.edgePad = edgePad;
    return l;
}

TEST(LabelLayout, CrowdedScreensKeepEveryLabelClearAndInside) {
    const Vector2 phone{720, 1280};
    const Vector2 fill{136, 52}, bubble{116, 52}, price{184, 64};
    const Box coinBar{{210, 1168}, {510, 1252}}, settings{{600, 1140}, {700, 1256}};
    std::vector<Case> cases = {
        {"two bubbles at one shelf: the nearer one keeps its place, the other steps up",
         phone,
         {},
         {L({360, 600}, bubble, LabelRank::Order), L({360, 590}, bubble, LabelRank::Order)},
         {{1, true, true, false, {}}, {0, true, false, false, {}}}},
        {"a shelf's fill label under two bubbles: the bubbles go first, the fill label steps past them",
         phone,
         {},
         {L({360, 600}, fill, LabelRank::Fill), L({360, 600}, bubble, LabelRank::Order),
          L({360, 600}, bubble, LabelRank::Order)},
         {{1, true, true, false, {}}, {2, true, false, false, {}}, {0, true, false, false, {}}}},
        {"a label under the coin bar moves off it",
         phone,
         {coinBar, settings},
         {L({360, 1200}, fill, LabelRank::Fill)},
         {{0, true, false, false, {}}}},
        {"a price tag behind the settings button moves off it",
         phone,
         {coinBar, settings},
         {L({650, 1190}, price, LabelRank::Price)},
         {{0, true, false, true, {1, 0}}}},
        {"a label off the left edge is clamped inside and marked",
         phone,
         {},
         {L({-80, 500}, price, LabelRank::Price)},
         {{0, true, false, true, {-1, 0}}}},
        {"a label below the bottom edge is clamped and marked downwards",
         phone,
         {},
         {L({360, -300}, fill, LabelRank::Fill)},
         {{0, true, false, true, {0, -1}}}},
        {"a label just touching the edge is nudged in but not marked",
         phone,
         {},
         {L({72, 500}, fill, LabelRank::Fill)},
         {{0, true, false, false, {}}}},
        {"an edge label's arrow keeps its room: the label beside it stays out, the arrow stays on screen",
         phone,
         {},
         {L({-80, 500}, price, LabelRank::Price, 40), L({266, 500}, fill, LabelRank::Fill, 40)},
         {{0, true, false, true, {-1, 0}}, {1, true, false, false, {}}}},
        {"landscape: the money heap's label off the right edge",
         {1280, 720},
         {},
         {L({1300, 360}, price, LabelRank::Price), L({1290, 360}, fill, LabelRank::Fill)},
         {{0, true, false, true, {1, 0}}, {1, true, false, true, {1, 0}}}},
    };
    // More labels than the room around their point: none overlaps, the first ranks keep their
    // places, the rest shrink or hide.
    Case crowd{"a crowd at one point on a small screen", {400, 300}, {}, {}, {}};
    crowd.labels.push_back(L({200, 150}, price, LabelRank::Price));
    for (int i = 0; i < 30; ++i) crowd.labels.push_back(L({200, 150}, fill, LabelRank::Fill));
    crowd.expect.push_back({0, true, true, false, {}});
    cases.push_back(crowd);

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solve(c.labels, c.blockers, c.screen);
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const Label& a = c.labels[i];
            if (!a.shown) continue;
            const Box box = BoxOf(a);
            EXPECT_GE(box.min.x, 0);
            EXPECT_GE(box.min.y, 0);
            EXPECT_LE(box.max.x, c.screen.x);
            EXPECT_LE(box.max.y, c.screen.y);
            for (const Box& b : c.blockers) EXPECT_FALSE(box.Overlaps(b)) << "label " << i << " on the HUD";
            for (size_t j = i + 1; j < c.labels.size(); ++j)
                if (c.labels[j].shown) EXPECT_FALSE(box.Overlaps(BoxOf(c.labels[j]))) << i << " over " << j;
        }
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(testing::Message() << "label " << e.index);
            const Label& l = c.labels[e.index];
            EXPECT_EQ(l.shown, e.shown);
            EXPECT_EQ(Vector2::Distance(l.at, l.want) < 0.01f, e.atHome);
            EXPECT_EQ(l.atEdge, e.atEdge);
            if (e.atEdge) EXPECT_GT(Vector2::Dot(l.edgeDirection, e.edgeDirection), 0.9f);
        }
    }
    // The crowd: shrinking came before hiding, and some did not fit at all.
    const std::vector<Label>& many = cases.back().labels;
    int shrunk = 0, hidden = 0;
    for (const Label& l : many) {
        shrunk += l.shown && l.scale < 1;
        hidden += !l.shown;
    }
    EXPECT_GT(shrunk, 0);
    EXPECT_GT(hidden, 0);
}

// The same labels laid out twice come out the same: nothing carries over between frames.
TEST(LabelLayout, TheLayoutDependsOnlyOnThisFrame) {
    std::vector<Label> a = {L({300, 300}, {120, 50}, LabelRank::Order),
                            L({300, 300}, {120, 50}, LabelRank::Order),
                            L({-20, 300}, {120, 50}, LabelRank::Fill)};
    std::vector<Label> b = a;
    Solve(a, {}, {720, 1280});
    Solve(b, {}, {720, 1280});
    Solve(b, {}, {720, 1280});
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].at, b[i].at);
        EXPECT_EQ(a[i].scale, b[i].scale);
        EXPECT_EQ(a[i].atEdge, b[i].atEdge);
    }
}

}  // namespace
