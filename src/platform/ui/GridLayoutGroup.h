#pragma once
// Places children in a grid of equal cells of cellSize, filling rows (or columns) from the start
// corner. The column or row count is fixed by the constraint, or as many as fit. Children always
// take the cell's size; the block of cells is aligned in the rectangle by childAlignment.
#include "platform/ui/LayoutGroup.h"

namespace Engine::UI {

enum class GridCorner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : uint8_t { Horizontal, Vertical };
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    void HashOwnSettings(LayoutHash& h) const override;
};

}  // namespace Engine::UI
