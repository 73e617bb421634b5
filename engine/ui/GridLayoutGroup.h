// Arranges the active children of its object in a grid of equal cells. Runs every
// LateUpdate (and when enabled), touching only children that are not in their cells;
// SetLayout() lays out at once.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup : public Component {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    RectOffset padding;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;  // fill rows first (Horizontal) or columns first
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Positions every active child now.
    void SetLayout();
    // Columns and rows the current children take.
    glm::ivec2 GridSize() const;

    void OnEnable() override { SetLayout(); }
    void Start() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }
    std::string TypeName() const override { return "GridLayoutGroup"; }

  private:
    struct Cells {
        glm::ivec2 used;  // columns and rows the children occupy
        int perLine;      // cells along the start axis before wrapping
    };
    Cells CellsFor(int childCount) const;
};

}  // namespace engine
