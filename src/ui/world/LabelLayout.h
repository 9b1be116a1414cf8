#pragma once
// Where the follower layer's labels go when they crowd: each label wants its target's screen point,
// and the layout keeps every label clear of the others and of the HUD's widgets, and inside the
// screen. Presentation only: it moves and scales labels, it never touches what they show.
//
// The rule (docs/ui.md):
// 1. Labels are placed one at a time, the most important first (the order of LabelRank), nearer
//    the bottom of the screen first among equals (nearer the camera), then in the order given.
// 2. A label wants its point, clamped inside the screen less a margin; one that had to move more
//    than kEdgeSlack pixels to get in is at the edge, and shows an arrow towards its target; its
//    box then grows by edgePad on every side to hold the arrow.
// 3. It takes the free spot (clear of placed labels and HUD widgets by kGap) that costs least,
//    moving up costing half as much as moving down or aside. Spots come from stepping out of the
//    way: a taken spot offers the four spots just clear of the first box in it (above, below,
//    left and right of that box), each clamped inside the screen; at most kMaxTries are tried.
// 4. If none is free, it shrinks to kShrink of its size and searches again.
// 5. If still none is free, it is hidden for this frame (a hidden label beats one drawn over
//    another); it comes back as soon as there is room.
#include <vector>

#include "platform/core/Math.h"

namespace LabelLayout {

// Lower goes first.
enum class LabelRank { Pointer = 0, Price = 1, Progress = 2, Order = 3, Emoji = 4, Fill = 5 };

struct Box {
    Engine::Vector2 min, max;  // screen pixels, origin bottom-left
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

struct Label {
    // In: the point it wants (the centre of its box), its size at scale 1, its rank.
    Engine::Vector2 want;
    Engine::Vector2 size;
    LabelRank rank = LabelRank::Fill;
    // Room its edge arrow takes around the box when it is at the edge (pixels): the box grows by
    // as much on every side, so the arrow is drawn inside the space the label holds.
    float edgePad = 0;
    // Out: where its centre goes, its scale, whether it is shown, and whether it sits at the
    // screen's edge, with the direction from its centre towards where it wanted to be.
    Engine::Vector2 at;
    float scale = 1;
    bool shown = true;
    bool atEdge = false;
    Engine::Vector2 edgeDirection;
};

inline constexpr float kShrink = 0.75f;
inline constexpr float kGap = 4.0f;        // pixels kept between boxes
inline constexpr float kEdgeSlack = 6.0f;  // moved less than this to get in: not at the edge
inline constexpr int kMaxTries = 24;       // spots tried per size

// Lays out `labels` in place on a screen [0, screen] less `margin` on every side, keeping clear of
// `blockers` (the HUD's widgets).
void Solve(std::vector<Label>& labels, const std::vector<Box>& blockers, Engine::Vector2 screen,
           float margin = 8.0f);

}  // namespace LabelLayout
