// Sprite atlas pages: shelf places that waste little and never move, and padded cells whose
// half-size level tiles the page's second mipmap level.
#include <gtest/gtest.h>

#include "platform/desktop/ShelfPacker.h"
#include "platform/desktop/SpriteCell.h"

namespace desktop {
namespace {

TEST(ShelfPackerTest, PutsEachRectangleOnTheShelfThatWastesLeastAndNeverOverlaps) {
    ShelfPacker packer(100);
    struct Step {
        const char* why;
        glm::ivec2 size;
        int page;
        glm::ivec2 at;
    };
    const Step steps[] = {
        {"the first shelf", {40, 30}, 0, {0, 0}},
        {"a lower one fits beside it", {40, 20}, 0, {40, 0}},
        {"a shelf over twice as tall wastes too much: a new one", {30, 10}, 0, {0, 30}},
        {"the short shelf takes its like", {20, 10}, 0, {30, 30}},
        {"too big for a page: one of its own", {120, 50}, 1, {0, 0}},
        {"no room under the shelves: a new page", {60, 70}, 2, {0, 0}},
        {"room under the first page's shelves again", {30, 25}, 0, {0, 40}},
    };
    for (const Step& s : steps) {
        const ShelfPacker::Place place = packer.Add(s.size);
        EXPECT_EQ(place.page, s.page) << s.why;
        EXPECT_EQ(place.at, s.at) << s.why;
    }
    ASSERT_EQ(packer.pages().size(), 3u);
    EXPECT_EQ(packer.pages()[1], glm::ivec2(120, 50));
    EXPECT_EQ(packer.pages()[2], glm::ivec2(100, 100));
    packer.Clear();
    EXPECT_EQ(packer.Add({10, 10}).page, 0);
}

TEST(SpriteCellTest, RepeatsTheEdgeIntoEvenSidesAndAveragesTheHalfLevel) {
    // A 3x1 sprite: red, green, half-transparent blue.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128};
    const SpriteCell cell = SpriteCell::Make(pixels, {3, 1}, 1);
    ASSERT_EQ(cell.size, glm::ivec2(6, 4));  // 5x3 padded, grown to even sides
    auto px = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * cell.size.x + x) * 4;
        return glm::ivec4(cell.rgba[i], cell.rgba[i + 1], cell.rgba[i + 2], cell.rgba[i + 3]);
    };
    EXPECT_EQ(px(0, 0), glm::ivec4(255, 0, 0, 255));  // the corner repeats the first pixel
    EXPECT_EQ(px(2, 1), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(px(5, 3), glm::ivec4(0, 0, 255, 128));  // the grown column repeats the last
    EXPECT_FALSE(cell.opaque);
    ASSERT_EQ(cell.half.size(), 3u * 2u * 4u);
    // Half-level pixel (1, 0) averages cell pixels (2..3, 0..1): green and blue, twice each.
    EXPECT_EQ(cell.half[4], 0);
    EXPECT_EQ(cell.half[5], 128);
    EXPECT_EQ(cell.half[6], 128);
    EXPECT_EQ(cell.half[7], 192);
    EXPECT_TRUE(SpriteCell::Make(std::vector<uint8_t>(16, 255), {2, 2}, 2).opaque);
}

}  // namespace
}  // namespace desktop
