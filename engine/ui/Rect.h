// An axis-aligned rectangle in UI pixels: (x, y) is the lower-left corner, y grows upwards.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges are inclusive, so a point on the border of two touching widgets hits both and the
    // topmost one wins.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;

    static Rect MinMax(glm::vec2 lo, glm::vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

}  // namespace engine
