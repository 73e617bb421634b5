// The sprite registry: folder names ignore case, malformed pixel buffers are refused, painted
// sprites are drawn only when their pixels are asked for.
#include <gtest/gtest.h>

#include "engine/render/SpriteAtlas.h"

using engine::SpriteAtlas;

TEST(SpriteAtlas, FolderNamesMatchRegardlessOfCaseButNamesDoNot) {
    // The registry is static and shared by the tests in this process, so leftovers have to go
    // first.
    SpriteAtlas::Clear();
    // The buffer holds width times height times four bytes per pixel, 64 here.
    ASSERT_TRUE(SpriteAtlas::Register("Heros/hero1", std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4));
    EXPECT_TRUE(SpriteAtlas::Has("heros/hero1"));
    EXPECT_TRUE(SpriteAtlas::Has("HEROS/hero1"));
    EXPECT_FALSE(SpriteAtlas::Has("heros/Hero1"));
    // A lookup in another case still returns the name as it was registered.
    EXPECT_EQ(SpriteAtlas::Find("heros/hero1")->name, "Heros/hero1");
    uint64_t before = SpriteAtlas::version();
    SpriteAtlas::Remove("heros/hero1");
    EXPECT_FALSE(SpriteAtlas::Has("Heros/hero1"));
    EXPECT_GT(SpriteAtlas::version(), before);
}

TEST(SpriteAtlas, RefusesBuffersThatDoNotMatchTheSize) {
    EXPECT_FALSE(SpriteAtlas::Register("bad", std::vector<uint8_t>(10), 4, 4));
    // Zero bytes would match a size of 0 by 0, yet a sprite without area is refused as well.
    EXPECT_FALSE(SpriteAtlas::Register("empty", {}, 0, 0));
    EXPECT_FALSE(SpriteAtlas::Has("bad"));
}

TEST(SpriteAtlas, PaintedSpritesAreDrawnOnlyWhenAskedAndKeepTheirSizeIfThePainterErrs) {
    SpriteAtlas::Clear();
    int runs = 0;
    ASSERT_TRUE(SpriteAtlas::RegisterPainted("dot", 2, 1, glm::vec4(0), [&runs] {
        ++runs;
        return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    }));
    // Accepted although 2 by 2 needs 16 bytes and the painter yields 3: the length is known only
    // once it runs.
    ASSERT_TRUE(
        SpriteAtlas::RegisterPainted("short", 2, 2, glm::vec4(0), [] { return std::vector<uint8_t>(3); }));
    EXPECT_FALSE(SpriteAtlas::RegisterPainted("none", 2, 2, glm::vec4(0), nullptr));
    EXPECT_EQ(SpriteAtlas::Find("dot")->width, 2);
    EXPECT_EQ(runs, 0);
    const engine::SpriteImage* images[] = {SpriteAtlas::Find("dot"), SpriteAtlas::Find("short")};
    // The results come back in the order of the images passed in.
    const auto pixels = SpriteAtlas::PaintAll(images);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(pixels[0], (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pixels[1], std::vector<uint8_t>(16, 0));  // transparent, at the registered size
    EXPECT_TRUE(SpriteAtlas::Pixels("unknown").empty());
    // The registry outlives this test but runs does not, so the painter holding a reference to it
    // must not stay registered.
    SpriteAtlas::Clear();
}
