/*
 * Arranges a group's children in equal cells. CellCounts turns the constraint into columns and
 * rows; PreferredSize and SetLayoutNow both start from it, so measuring and placing follow the
 * same rule. SetLayoutNow then shrinks that grid to the cells in use, aligns this block inside the
 * padding and hands each cell to PlaceChild.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    // An empty group counts as one child, which keeps the clamp range 1..count below valid.
    count = std::max(count, 1);
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            // Integer division rounded up: 5 children in 2 columns give (5 + 1) / 2 = 3 rows.
            // SetConstraintCount keeps the divisor at 1 or more.
            rows = (count + columns - 1) / columns;
            return;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            columns = (count + rows - 1) / rows;
            return;
        case Constraint::Flexible: {
            const RectTransform* self = GetComponent<RectTransform>();
            const float width = self ? self->rect().width - padding().horizontal() : 0.0f;
            const float step = cellSize_.x + spacing_.x;
            // n columns need only n - 1 gaps, so one spacing is added to the width before
            // dividing: width 320, cell 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001
            // keeps an exact fit from losing a column to float rounding.
            columns = step > 0 ? static_cast<int>(std::floor((width + spacing_.x + 0.001f) / step)) : 1;
            columns = std::clamp(columns, 1, count);
            rows = (count + columns - 1) / columns;
            return;
        }
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // CellCounts reports at least one cell, so an empty group is reset here and needs its padding
    // alone.
    if (n == 0) columns = rows = 0;
    const auto extent = [](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
    };
    return Vector2(extent(columns, cellSize_.x, spacing_.x) + padding().horizontal(),
                   extent(rows, cellSize_.y, spacing_.y) + padding().vertical());
}

void GridLayoutGroup::SetLayoutNow() {
    const RectTransform* self = GetComponent<RectTransform>();
    const std::vector<RectTransform*> children = LayoutChildren();
    if (!self || children.empty()) return;
    const int n = static_cast<int>(children.size());
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // The filled block: a partly filled last row (or column) still counts whole.
    const int usedColumns = startAxis_ == Axis::Horizontal ? std::min(columns, n) : (n + rows - 1) / rows;
    const int usedRows = startAxis_ == Axis::Horizontal ? (n + columns - 1) / columns : std::min(rows, n);
    // With 4 children, columns = 3, rows = 2 and a vertical start axis, the block is 2 by 2, so
    // alignment centres those two columns and not three.
    const Vector2 required(
        static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
        static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y);
    const Vector2 available = self->rect().size() - Vector2(padding().horizontal(), padding().vertical());
    const Vector2 start(padding().left + AlignmentOffset(0, available.x, required.x),
                        padding().top + AlignmentOffset(1, available.y, required.y));
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column = startAxis_ == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis_ == Axis::Horizontal ? i / columns : i % rows;
        // Mirrored within the used cells: with 3 used columns, column 0 becomes 2 and the block
        // itself stays where alignment put it.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        const Vector2 topLeft = start + Vector2(static_cast<float>(column) * (cellSize_.x + spacing_.x),
                                                static_cast<float>(row) * (cellSize_.y + spacing_.y));
        PlaceChild(*children[static_cast<size_t>(i)], topLeft, cellSize_);
    }
}

}  // namespace eng
