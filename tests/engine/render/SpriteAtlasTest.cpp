// The sprite registry: folder names ignore case, malformed pixel buffers are refused.
#include <gtest/gtest.h>

#include "engine/render/SpriteAtlas.h"

using engine::SpriteAtlas;

TEST(SpriteAtlas, FolderNamesMatchRegardlessOfCaseButNamesDoNot) {
    SpriteAtlas::Clear();
    ASSERT_TRUE(SpriteAtlas::Register("Heros/hero1", std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4));
    EXPECT_TRUE(SpriteAtlas::Has("heros/hero1"));
    EXPECT_TRUE(SpriteAtlas::Has("HEROS/hero1"));
    EXPECT_FALSE(SpriteAtlas::Has("heros/Hero1"));
    EXPECT_EQ(SpriteAtlas::Find("heros/hero1")->name, "Heros/hero1");
    uint64_t before = SpriteAtlas::version();
    SpriteAtlas::Remove("heros/hero1");
    EXPECT_FALSE(SpriteAtlas::Has("Heros/hero1"));
    EXPECT_GT(SpriteAtlas::version(), before);
}

TEST(SpriteAtlas, RefusesBuffersThatDoNotMatchTheSize) {
    EXPECT_FALSE(SpriteAtlas::Register("bad", std::vector<uint8_t>(10), 4, 4));
    EXPECT_FALSE(SpriteAtlas::Register("empty", {}, 0, 0));
    EXPECT_FALSE(SpriteAtlas::Has("bad"));
}
