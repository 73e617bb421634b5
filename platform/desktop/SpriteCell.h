// A sprite as it goes onto an atlas page: its pixels inside a border of repeated edge pixels
// (so filtering never pulls in a neighbour), grown to even sides, and the half-size level of
// that cell (each pixel the mean of a 2x2 block). Cells sit at even places on their page, so
// the half-size levels of all cells tile the page's second mipmap level exactly, and a sprite
// can be uploaded alone without rebuilding the page's levels.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace desktop {

struct SpriteCell {
    glm::ivec2 size{0};         // even width and height, padding included
    std::vector<uint8_t> rgba;  // size.x * size.y * 4, rows from the top
    std::vector<uint8_t> half;  // (size / 2) pixels, the second mipmap level
    bool opaque = false;        // every pixel of the sprite has full alpha

    // The cell size for a sprite of this size with padding on every side.
    static glm::ivec2 SizeFor(glm::ivec2 sprite, int padding);
    // Builds the cell from straight-alpha RGBA pixels (sprite.x * sprite.y * 4).
    static SpriteCell Make(const std::vector<uint8_t>& pixels, glm::ivec2 sprite, int padding);
};

}  // namespace desktop
