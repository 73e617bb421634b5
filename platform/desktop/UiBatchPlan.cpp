// Placing UI shapes into as few draws as their overlaps allow.
#include "platform/desktop/UiBatchPlan.h"

#include <algorithm>
#include <cmath>

namespace desktop {

void UiBatchPlan::Begin(glm::vec2 canvasSize) {
    cells_ = glm::max(glm::ivec2(glm::ceil(canvasSize / kCell)), glm::ivec2(1));
    lastDraw_.assign(static_cast<size_t>(cells_.x) * static_cast<size_t>(cells_.y), 0);
    states_.clear();
}

glm::ivec2 UiBatchPlan::CellOf(glm::vec2 p) const {
    // Off the canvas (or not a number) counts as its edge cells: still conservative.
    const auto clampTo = [](float v, int cells) {
        if (!(v > 0.0f)) return 0;
        return std::min(static_cast<int>(std::floor(v / kCell)), cells - 1);
    };
    return {clampTo(p.x, cells_.x), clampTo(p.y, cells_.y)};
}

size_t UiBatchPlan::Place(State state, glm::vec2 boundsMin, glm::vec2 boundsMax) {
    const glm::ivec2 lo = CellOf(boundsMin), hi = CellOf(boundsMax);
    uint32_t after = 0;  // the shape must go into this draw or a later one
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x)
            after = std::max(
                after,
                lastDraw_[static_cast<size_t>(y) * static_cast<size_t>(cells_.x) + static_cast<size_t>(x)]);
    const size_t first = after == 0 ? 0 : after - 1;
    size_t draw = states_.size();
    for (size_t i = states_.size(); i-- > first;)
        if (states_[i] == state) {
            draw = i;
            break;
        }
    if (draw == states_.size()) states_.push_back(state);
    const auto mark = static_cast<uint32_t>(draw + 1);
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) {
            uint32_t& cell =
                lastDraw_[static_cast<size_t>(y) * static_cast<size_t>(cells_.x) + static_cast<size_t>(x)];
            cell = std::max(cell, mark);
        }
    return draw;
}

}  // namespace desktop
