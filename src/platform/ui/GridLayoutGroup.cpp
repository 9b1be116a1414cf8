/*
 * Measures and places a grid of equal cells. The horizontal input pass gathers the children, and
 * the later passes reuse that list. The vertical input of a flexible grid depends on the width
 * already given to the rectangle, so the order is horizontal input, horizontal layout, then
 * vertical input and vertical layout. Placement works out how many cells share a line, then turns
 * each child's index into a column and row.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI {

void GridLayoutGroup::HashOwnSettings(LayoutHash& h) const {
    h.Mix(cellSize.x);
    h.Mix(cellSize.y);
    h.Mix(spacing.x);
    h.Mix(spacing.y);
    h.Mix(static_cast<int>(startCorner));
    h.Mix(static_cast<int>(startAxis));
    h.Mix(static_cast<int>(constraint));
    h.Mix(constraintCount);
}

namespace {
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}
// Cells of `cell` with `gap` between them that fit in `length`.
int CellsThatFit(float length, float cell, float gap) {
    if (cell + gap <= 0.001f) return INT_MAX;
    // The last cell needs no gap after it, so one gap is added to the length: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The small term absorbs rounding, and a length too
    // short for one cell still gives 1.
    return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int n = static_cast<int>(children.size());
    int count = std::max(1, constraintCount);
    if (axis == 0) {
        // Only this axis refreshes the list, so the count has to be taken again after it.
        CollectChildren();
        n = static_cast<int>(children.size());
        int minCols, prefCols;
        if (constraint == GridConstraint::FixedColumnCount) {
            minCols = prefCols = count;
        } else if (constraint == GridConstraint::FixedRowCount) {
            minCols = prefCols = CeilDiv(n, count);
        } else {
            minCols = 1;
            // A flexible grid asks for a roughly square shape: 7 children prefer 3 columns, though
            // 1 is enough as a minimum.
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        float pad = padding.horizontal();
        // Each column brings a gap and the surplus one is taken off: 3 columns of 100 with gaps of
        // 10 need 110 * 3 - 10 = 320 plus padding.
        SetTotals(0, pad + (cellSize.x + spacing.x) * minCols - spacing.x,
                  pad + (cellSize.x + spacing.x) * prefCols - spacing.x, 0);
        return;
    }
    int rows;
    if (constraint == GridConstraint::FixedColumnCount) {
        rows = CeilDiv(n, count);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
    } else {
        float width = rectTransform()->size().x - padding.horizontal();
        rows = CeilDiv(n, CellsThatFit(width, cellSize.x, spacing.x));
    }
    float pad = padding.vertical();
    float h = pad + (cellSize.y + spacing.y) * rows - spacing.y;
    SetTotals(1, h, h, 0);
}

void GridLayoutGroup::SetLayout(int axis) {
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vector2 size = rectTransform()->size();
    int cols, rows;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = CeilDiv(n, cols);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = CeilDiv(n, rows);
    } else {
        cols = CellsThatFit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        rows = CellsThatFit(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    // The corner's value holds two flags, the remainder for right and the quotient for lower:
    // LowerLeft is 2, giving 0 and 1.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    // Cells fill lines along the start axis; the other axis gets as many lines as that takes.
    int perLine, usedCols, usedRows;
    if (startAxis == GridAxis::Horizontal) {
        // Clamping to the child count leaves empty columns out of the block, so 2 children with
        // room for 5 are aligned as a block of 2.
        perLine = usedCols = std::clamp(cols, 1, n);
        usedRows = CeilDiv(n, perLine);
    } else {
        perLine = usedRows = std::clamp(rows, 1, n);
        usedCols = CeilDiv(n, perLine);
    }
    float required = axis == 0 ? usedCols * cellSize.x + (usedCols - 1) * spacing.x
                               : usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    float start = StartOffset(axis, required);
    for (int i = 0; i < n; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Mirroring within the used cells starts the fill from the far side: with 3 per line,
        // child 3 is at column 0 of row 1, and a right-hand corner moves it to column 2.
        if (cornerX == 1) x = usedCols - 1 - x;
        if (cornerY == 1) y = usedRows - 1 - y;
        if (axis == 0)
            SetChildAlongAxis(children[size_t(i)], 0, start + (cellSize.x + spacing.x) * x, cellSize.x);
        else
            SetChildAlongAxis(children[size_t(i)], 1, start + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace Engine::UI
