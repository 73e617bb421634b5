// Where each UI shape goes among the draws of a frame, so that the frame needs few draws and
// still looks exactly as if every shape were drawn in order.
//
// A draw samples one texture and blends or not; drawn in order, a battle's hit-point bars
// (a picture, then its number from the glyph atlas, three hundred times) broke into a draw
// per bar and label, and on a software renderer each draw costs tens of microseconds. A shape
// may instead join an earlier draw of its kind when nothing drawn after that draw overlaps
// it: the pixels it covers then see the same shapes in the same order. Overlap is judged on a
// grid of canvas cells, conservatively (shapes in one cell count as overlapping).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace desktop {

class UiBatchPlan {
  public:
    // What a draw samples and whether it blends.
    struct State {
        uint32_t texture = 0;
        bool blend = true;
        bool operator==(const State&) const = default;
    };

    // Starts a frame over a canvas of the given size.
    void Begin(glm::vec2 canvasSize);
    // The draw (0, 1, ...) a shape with these canvas bounds and this state goes into; a new
    // index is one past the last.
    size_t Place(State state, glm::vec2 boundsMin, glm::vec2 boundsMax);
    size_t drawCount() const { return states_.size(); }
    State stateOf(size_t draw) const { return states_[draw]; }

  private:
    static constexpr float kCell = 32.0f;
    glm::ivec2 CellOf(glm::vec2 p) const;

    glm::ivec2 cells_{0};
    // Per cell, one past the last draw that covers it (0: none yet).
    std::vector<uint32_t> lastDraw_;
    std::vector<State> states_;
};

}  // namespace desktop
