#include "ui/world/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace LabelLayout {

using Engine::Vector2;

namespace {

Box BoxAt(Vector2 centre, Vector2 size) {
    const Vector2 half = size * 0.5f;
    return {centre - half, centre + half};
}

Vector2 ClampInside(Vector2 centre, Vector2 size, Vector2 screen, float margin) {
    const Vector2 half = size * 0.5f;
    auto clamp = [](float v, float lo, float hi) {
        return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi);
    };
    return {clamp(centre.x, margin + half.x, screen.x - margin - half.x),
            clamp(centre.y, margin + half.y, screen.y - margin - half.y)};
}

// Moving up keeps a label over its target's head, so it costs less than moving down or aside.
float Cost(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    return std::abs(d.x) + (d.y > 0 ? d.y * 0.5f : -d.y);
}

thread_local std::vector<Box> placed;

// The free spot of least cost for a box of `size` wanting `l.want`, found by stepping out of
// whatever is in the way: each spot tried that is taken offers the four spots just clear of the
// first box it hits (above, below, left, right), clamped inside the screen.
bool Place(Label& l, Vector2 size, Vector2 screen, float margin) {
    struct Spot {
        Vector2 at;
        float cost;
    };
    Spot open[4 * kMaxTries + 1];
    Vector2 tried[kMaxTries];
    int openCount = 0, triedCount = 0;
    const Vector2 home = ClampInside(l.want, size, screen, margin);
    open[openCount++] = {home, 0};
    const Vector2 half = size * 0.5f + Vector2{kGap, kGap};
    while (openCount > 0 && triedCount < kMaxTries) {
        int best = 0;
        for (int k = 1; k < openCount; ++k)
            if (open[k].cost < open[best].cost) best = k;
        const Vector2 at = open[best].at;
        open[best] = open[--openCount];
        bool seen = false;
        for (int k = 0; k < triedCount; ++k) seen = seen || Vector2::Distance(tried[k], at) < 0.5f;
        if (seen) continue;
        tried[triedCount++] = at;
        const Box box{at - half, at + half};
        const Box* hit = nullptr;
        for (const Box& b : placed)
            if (b.Overlaps(box)) {
                hit = &b;
                break;
            }
        if (!hit) {
            l.at = at;
            return true;
        }
        const Vector2 clear[] = {{at.x, hit->max.y + half.y},
                                 {at.x, hit->min.y - half.y},
                                 {hit->min.x - half.x, at.y},
                                 {hit->max.x + half.x, at.y}};
        for (Vector2 c : clear) {
            const Vector2 spot = ClampInside(c, size, screen, margin);
            if (openCount < static_cast<int>(std::size(open))) open[openCount++] = {spot, Cost(l.want, spot)};
        }
    }
    return false;
}

}  // namespace

void Solve(std::vector<Label>& labels, const std::vector<Box>& blockers, Vector2 screen, float margin) {
    static thread_local std::vector<size_t> order;
    order.resize(labels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Ties keep their given order. std::stable_sort would ask the heap for a buffer every frame.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (labels[a].rank != labels[b].rank) return labels[a].rank < labels[b].rank;
        if (labels[a].want.y != labels[b].want.y) return labels[a].want.y < labels[b].want.y;
        return a < b;
    });
    placed.clear();
    placed.insert(placed.end(), blockers.begin(), blockers.end());

    for (size_t i : order) {
        Label& l = labels[i];
        l.shown = false;
        l.atEdge = false;
        l.edgeDirection = {};
        for (float scale : {1.0f, kShrink}) {
            const Vector2 size = l.size * scale;
            // At the edge: the screen, not a neighbour, keeps it from its point.
            const Vector2 pushed = l.want - ClampInside(l.want, size, screen, margin);
            const bool edge = std::abs(pushed.x) > kEdgeSlack || std::abs(pushed.y) > kEdgeSlack;
            const Vector2 held = edge ? size + Vector2{2 * l.edgePad, 2 * l.edgePad} : size;
            if (Place(l, held, screen, margin)) {
                l.scale = scale;
                l.shown = true;
                l.atEdge = edge;
                l.edgeDirection = edge ? pushed.normalized() : Vector2{};
                placed.push_back(BoxAt(l.at, held));
                break;
            }
        }
        if (!l.shown) {
            l.at = l.want;
            l.scale = 1;
        }
    }
}

}  // namespace LabelLayout
