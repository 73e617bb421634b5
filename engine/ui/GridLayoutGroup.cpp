// Grid placement of a layout group's children.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

RectTransform* LaidOut(Transform* child) {
    auto* rt = dynamic_cast<RectTransform*>(child);
    // Plain transforms, inactive children and those being destroyed yield null, so they take no
    // cell and leave no gap. Counting, placing and change detection share this filter and so agree
    // on the children.
    return rt && rt->gameObject->activeSelf() && !rt->destroying() ? rt : nullptr;
}

std::vector<RectTransform*> LaidOutChildren(Transform* t) {
    std::vector<RectTransform*> out;
    for (Transform* child : t->children())
        if (RectTransform* rt = LaidOut(child)) out.push_back(rt);
    return out;
}

int CeilDiv(int a, int b) {
    // Rounds up for positive b: 7 children in lines of 3 give 9 / 3 = 3 lines. A non-positive b
    // gives 0 instead of dividing by zero.
    return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

GridLayoutGroup::Cells GridLayoutGroup::CellsFor(int n) const {
    auto* rt = dynamic_cast<RectTransform*>(transform);
    glm::vec2 area = rt ? rt->rect().size() : glm::vec2(0);
    area -= glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    int columns = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = std::max(1, constraintCount);
            rows = std::max(1, CeilDiv(n, columns));
            break;
        case Constraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            columns = std::max(1, CeilDiv(n, rows));
            break;
        case Constraint::Flexible: {
            // As many cells as fit the rectangle (at least one), with spacing between them.
            auto fit = [](float space, float cell, float gap) {
                float step = cell + gap;
                // The last cell needs no gap after it, hence the extra gap in the sum: space 320,
                // cell 100 and gap 10 give 330 / 110 = 3. The small addend keeps float rounding
                // from losing a cell that fits exactly, and a step of zero or less never reaches
                // the division.
                return step <= 0 ? 1
                                 : std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
            };
            columns = fit(area.x, cellSize.x, spacing.x);
            rows = fit(area.y, cellSize.y, spacing.y);
            break;
        }
    }
    // Must come before the clamps below: with no children their upper bound would be 0, under the
    // lower bound of 1, which std::clamp does not allow.
    if (n <= 0) return {{0, 0}, 1};
    // Lines the children actually fill.
    if (startAxis == Axis::Horizontal)
        return {{std::min(columns, n), std::clamp(rows, 1, CeilDiv(n, columns))}, columns};
    // Filling columns first wraps after rows cells: 5 children with a fixed row count of 2 use 3
    // columns by 2 rows, and perLine is 2.
    return {{std::clamp(columns, 1, CeilDiv(n, rows)), std::min(rows, n)}, rows};
}

glm::ivec2 GridLayoutGroup::GridSize() const {
    return CellsFor(static_cast<int>(LaidOutChildren(transform).size())).used;
}

void GridLayoutGroup::ReadInputs(Inputs& out) const {
    out.cellSize = cellSize;
    out.spacing = spacing;
    const float pads[4] = {padding.left, padding.right, padding.top, padding.bottom};
    std::copy(std::begin(pads), std::end(pads), out.padding);
    out.startCorner = static_cast<int>(startCorner);
    out.startAxis = static_cast<int>(startAxis);
    out.childAlignment = static_cast<int>(childAlignment);
    out.constraint = static_cast<int>(constraint);
    out.constraintCount = constraintCount;
    const auto* rt = dynamic_cast<const RectTransform*>(transform);
    const Rect area = rt ? rt->rect() : Rect{};
    const float box[4] = {area.x, area.y, area.width, area.height};
    std::copy(std::begin(box), std::end(box), out.area);
    out.children.clear();  // keeps its storage: an unchanged grid allocates nothing
    if (!transform) return;
    for (Transform* child : transform->children())
        if (RectTransform* c = LaidOut(child))
            out.children.push_back(
                {c, c->localPosition(), c->anchorMin, c->anchorMax, c->sizeDelta, c->pivot});
}

void GridLayoutGroup::LateUpdate() {
    ReadInputs(current_);
    // The comparison covers child pointers in order as well as their placement, so reordering
    // siblings or moving one child triggers a new layout.
    if (haveLayout_ && current_ == laidOut_) return;
    SetLayout();
}

void GridLayoutGroup::SetLayout() {
    Arrange();
    // Read after Arrange, so the record holds the positions it wrote; a record taken earlier would
    // differ on the next LateUpdate and cause a needless second layout.
    ReadInputs(laidOut_);
    haveLayout_ = true;
}

void GridLayoutGroup::Arrange() {
    auto* rt = dynamic_cast<RectTransform*>(transform);
    if (!rt) return;
    auto children = LaidOutChildren(rt);
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Cells cells = CellsFor(n);
    const glm::ivec2 grid = cells.used;

    // Offsets from the upper-left corner of the rectangle, x right, y down.
    const glm::vec2 used = glm::vec2(grid) * cellSize + glm::vec2(grid - 1) * spacing;
    const Rect area = rt->rect();
    const glm::vec2 available{area.width - padding.left - padding.right,
                              area.height - padding.top - padding.bottom};
    const int anchor = static_cast<int>(childAlignment);
    // The enum value is read as three anchors per row, from the top: 5 gives column 2 and row 1,
    // so (1, 0.5), right edge and middle height.
    const glm::vec2 alignment{static_cast<float>(anchor % 3) * 0.5f, static_cast<float>(anchor / 3) * 0.5f};
    // Alignment shares out the leftover space: 500 available and 320 used at 0.5 shift the grid by
    // 90. A grid larger than its area makes this negative and overflows both sides equally when
    // centred.
    const glm::vec2 start = glm::vec2(padding.left, padding.top) + (available - used) * alignment;
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        bool rowsFirst = startAxis == Axis::Horizontal;
        // With perLine 3 and rows first, child 4 lands in column 1, row 1.
        int column = rowsFirst ? i % cells.perLine : i / cells.perLine;
        int row = rowsFirst ? i / cells.perLine : i % cells.perLine;
        // Mirrors within the columns in use, not perLine, so the block keeps its aligned place:
        // with 3 columns, column 0 becomes 2.
        if (fromRight) column = grid.x - 1 - column;
        if (fromBottom) row = grid.y - 1 - row;
        glm::vec2 offset = start + glm::vec2(column, row) * (cellSize + spacing);
        RectTransform* child = children[static_cast<size_t>(i)];
        // Cells hang from the parent's upper-left corner. A child already in its cell is left
        // alone: rewriting an unchanged cell would move nothing but still mark the child's
        // subtree as moved.
        const glm::vec2 corner{0, 1};
        // Anchors go first because the anchored position below is measured from them. With both on
        // one point, sizeDelta alone is the child's size.
        if (child->anchorMin != corner || child->anchorMax != corner) child->SetAnchors(corner);
        child->sizeDelta = cellSize;
        // Moves from the cell's upper-left corner to the child's pivot, negating y because UI
        // coordinates grow upwards. A 100 by 100 cell at offset (110, 0) with a centred pivot
        // gives (160, -50).
        const glm::vec2 anchored{offset.x + cellSize.x * child->pivot.x,
                                 -offset.y - cellSize.y * (1 - child->pivot.y)};
        if (child->anchoredPosition() != anchored) child->SetAnchoredPosition(anchored);
    }
}

}  // namespace engine
