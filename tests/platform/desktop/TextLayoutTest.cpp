// Label layout: wrapping of English words and Chinese characters, forced breaks, alignment.
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/TextLayout.h"

namespace desktop {
namespace {

// Latin letters are 10 wide, CJK characters 20, like a real face at a small size.
float Advance(char32_t c) {
    // Width comes from the same function that decides where a line may break, so any character
    // that BreaksAnywhere accepts also counts as 20 wide in the cases below.
    return BreaksAnywhere(c) ? 20.0f : 10.0f;
}

// Rebuilds the lines from the glyphs by starting a new string whenever the baseline changes. A
// blank line has no glyphs and so leaves no string, which is why the tests check lineCount
// separately. The first baseline is 8 in the layouts passed here, so -1 makes the first glyph open
// a line.
std::vector<std::u32string> Lines(const TextLayoutResult& r) {
    std::vector<std::u32string> lines;
    float lastBaseline = -1;
    for (const LaidGlyph& g : r.glyphs) {
        if (g.pen.y != lastBaseline) lines.emplace_back();
        lastBaseline = g.pen.y;
        lines.back() += g.codePoint;
    }
    return lines;
}

TextLayoutResult Lay(const std::u32string& text, glm::vec2 box,
                     engine::TextAnchor anchor = engine::TextAnchor::UpperLeft) {
    TextStyle style;
    style.lineHeight = 10;
    style.ascender = 8;
    style.alignment = anchor;
    // Each code point gets a colour, spaces and newlines included, so the two lists have the same
    // length.
    return LayoutText(text, std::vector<glm::vec4>(text.size(), glm::vec4(1)), box, style, Advance);
}

struct WrapCase {
    const char* what;
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;  // glyphs drawn per line (spaces are not drawn)
    int lineCount;
};

TEST(TextLayoutTest, WrapsWordsAndCharactersToTheWidth) {
    // A line may fill the width exactly: "hello world" is 11 * 10 = 110 wide and stays whole at
    // 110. In "你好《世界》" at 65, three characters take 60 and would fit, but the opening mark may not
    // end a line and moves down. There "《世界" takes 60 too, but the closing mark would make 80 and
    // may not start a line, so it takes 界 with it.
    const WrapCase cases[] = {
        {"words wrap at spaces, which vanish at the break", U"hello world", 60, {U"hello", U"world"}, 2},
        {"a line that fits stays whole", U"hello world", 110, {U"helloworld"}, 1},
        {"Chinese breaks between any two characters", U"你好世界", 45, {U"你好", U"世界"}, 2},
        {"Chinese and English in one line", U"ab你好", 35, {U"ab", U"你", U"好"}, 3},
        {"a word wider than the line breaks between letters", U"abcdefgh", 35, {U"abc", U"def", U"gh"}, 3},
        {"newline forces a break and blank lines count", U"a\n\nb", 100, {U"a", U"b"}, 3},
        {"an English word after Chinese moves whole", U"金币 coins", 60, {U"金币", U"coins"}, 2},
        {"a closing mark takes its character to the next line", U"你好世界。", 85, {U"你好世", U"界。"}, 2},
        {"closing marks in a row stay together", U"你好！」", 65, {U"你", U"好！」"}, 2},
        {"an opening mark goes with what it opens", U"你好《世界》", 65, {U"你好", U"《世", U"界》"}, 3},
        {"an English comma stays on its word's line", U"ab cd,", 55, {U"ab", U"cd,"}, 2},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayoutResult r = Lay(c.text, {c.width, 100});
        EXPECT_EQ(Lines(r), c.lines);
        EXPECT_EQ(r.lineCount, c.lineCount);
        EXPECT_LE(r.width, std::max(c.width, 10.0f));
    }
}

TEST(TextLayoutTest, AlignsTheBlockInTheRectangle) {
    struct Case {
        engine::TextAnchor anchor;
        float x, baseline;  // of the first glyph of "ab" (20 wide, one line 10 high)
    };
    using A = engine::TextAnchor;
    // The text leaves 100 - 20 = 80 spare across and 100 - 10 = 90 spare down. Centring takes half
    // of each, and the baseline lies 8 below the line's top: 45 + 8 = 53 in the middle and 90 + 8
    // = 98 at the bottom.
    const Case cases[] = {{A::UpperLeft, 0, 8},   {A::UpperCenter, 40, 8},   {A::UpperRight, 80, 8},
                          {A::MiddleLeft, 0, 53}, {A::MiddleCenter, 40, 53}, {A::LowerRight, 80, 98}};
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay(U"ab", {100, 100}, c.anchor);
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.glyphs[0].pen.y, c.baseline) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.glyphs[1].pen.x, c.x + 10);
    }
}

TEST(TextLayoutTest, EachLineIsAlignedOnItsOwn) {
    // The space at the break makes no glyph, so glyph 4 is the "e". Its line has 40 - 20 = 20
    // spare and starts at 10; centring the block as a whole would leave it at 0.
    const TextLayoutResult r = Lay(U"abcd ef", {40, 100}, engine::TextAnchor::UpperCenter);
    ASSERT_EQ(Lines(r), (std::vector<std::u32string>{U"abcd", U"ef"}));
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, 0);   // 40 wide line
    EXPECT_FLOAT_EQ(r.glyphs[4].pen.x, 10);  // 20 wide line, centred
}

TEST(TextLayoutTest, ReportsWhetherTheLinesFitTheHeightAndKeepsColours) {
    TextStyle style;
    style.lineHeight = 10;
    style.ascender = 8;
    const std::u32string text = U"a b c";
    // Colours go by position in the text, so the white entries belong to the spaces. The second
    // glyph, "b", must take colors[2]; counting drawn glyphs instead would give it white.
    const std::vector<glm::vec4> colors{{1, 0, 0, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}};
    // A width of 10 holds one letter a line, so three lines need a height of 30: 25 is too little
    // and exactly 30 fits. Text that does not fit is still laid out in full, with all three
    // glyphs.
    const TextLayoutResult tight = LayoutText(text, colors, {10, 25}, style, Advance);
    EXPECT_EQ(tight.lineCount, 3);
    EXPECT_FALSE(tight.fits);
    ASSERT_EQ(tight.glyphs.size(), 3u);
    EXPECT_EQ(tight.glyphs[0].color, colors[0]);
    EXPECT_EQ(tight.glyphs[1].color, colors[2]);
    EXPECT_EQ(tight.glyphs[2].color, colors[4]);
    EXPECT_TRUE(LayoutText(text, colors, {10, 30}, style, Advance).fits);
}

}  // namespace
}  // namespace desktop
