// Arranges the active children of its object in a grid of equal cells. Lays out when enabled
// and when started, and in LateUpdate only when something the cells depend on changed since
// the last layout: the grid's fields, its rectangle, which children are active and in what
// order, or a child's pivot, anchors, size or position (a child moved away goes back to its
// cell). SetLayout() lays out at once.
#pragma once

#include <glm/glm.hpp>
#include <vector>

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
    void LateUpdate() override;
    std::string TypeName() const override { return "GridLayoutGroup"; }

  private:
    struct Cells {
        glm::ivec2 used;  // columns and rows the children occupy
        int perLine;      // cells along the start axis before wrapping
    };
    Cells CellsFor(int childCount) const;
    void Arrange();

    // What a layout read and wrote. Equal inputs mean the layout would change nothing.
    struct Placed {
        const Transform* child;
        glm::vec3 localPosition;
        glm::vec2 anchorMin, anchorMax, sizeDelta, pivot;
        bool operator==(const Placed&) const = default;
    };
    struct Inputs {
        glm::vec2 cellSize{0}, spacing{0};
        float padding[4] = {0, 0, 0, 0};
        int startCorner = 0, startAxis = 0, childAlignment = 0, constraint = 0, constraintCount = 0;
        float area[4] = {0, 0, 0, 0};  // the grid's own rectangle
        std::vector<Placed> children;
        bool operator==(const Inputs&) const = default;
    };
    void ReadInputs(Inputs& out) const;

    Inputs laidOut_;  // as the last layout left things
    Inputs current_;  // read this frame; kept to reuse its storage
    bool haveLayout_ = false;
};

}  // namespace engine
