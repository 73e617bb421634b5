// Padded sprite cells and their half-size level.
#include "platform/desktop/SpriteCell.h"

#include <algorithm>

namespace desktop {

glm::ivec2 SpriteCell::SizeFor(glm::ivec2 sprite, int padding) {
    const glm::ivec2 padded = sprite + 2 * padding;
    // Odd sizes grow by one so the half level divides evenly: a 5-wide sprite with padding 1 gives
    // 7, then 8.
    return padded + (padded & 1);
}

SpriteCell SpriteCell::Make(const std::vector<uint8_t>& pixels, glm::ivec2 sprite, int padding) {
    SpriteCell cell;
    cell.size = SizeFor(sprite, padding);
    cell.rgba.resize(static_cast<size_t>(cell.size.x) * cell.size.y * 4);
    for (int y = 0; y < cell.size.y; ++y) {
        // Clamping repeats the sprite's edge pixels into the padding and the extra even-size row;
        // the sprite must be at least 1x1, or the upper bound falls below zero.
        const int sy = std::clamp(y - padding, 0, sprite.y - 1);
        for (int x = 0; x < cell.size.x; ++x) {
            const int sx = std::clamp(x - padding, 0, sprite.x - 1);
            const size_t from = (static_cast<size_t>(sy) * sprite.x + sx) * 4;
            std::copy_n(pixels.data() + from, 4,
                        cell.rgba.data() + (static_cast<size_t>(y) * cell.size.x + x) * 4);
        }
    }
    cell.opaque = true;
    // Checking the source alphas is enough, since every cell pixel is a copy of one.
    for (size_t i = 3; i < pixels.size(); i += 4) cell.opaque = cell.opaque && pixels[i] == 255;

    const glm::ivec2 half = cell.size / 2;
    cell.half.resize(static_cast<size_t>(half.x) * half.y * 4);
    auto at = [&](int x, int y, int k) {
        return static_cast<unsigned>(cell.rgba[(static_cast<size_t>(y) * cell.size.x + x) * 4 + k]);
    };
    for (int y = 0; y < half.y; ++y)
        for (int x = 0; x < half.x; ++x)
            for (int k = 0; k < 4; ++k) {
                // Even cell sizes keep 2 * x + 1 and 2 * y + 1 inside the cell.
                const unsigned sum = at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                                     at(2 * x + 1, 2 * y + 1, k);
                // Adding 2 rounds to nearest: a sum of 42 gives 11, and the largest, 1020, still
                // gives 255.
                cell.half[(static_cast<size_t>(y) * half.x + x) * 4 + k] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
    return cell;
}

}  // namespace desktop
