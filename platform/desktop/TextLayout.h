// Places the characters of a label in its rectangle: words wrap at the rectangle's width
// (Chinese, Japanese and Korean characters break anywhere, a word longer than a line breaks
// between letters; closing punctuation such as "。" never begins a line and opening marks
// such as "《" never end one), '\n' starts a line, and lines are aligned by the label's anchor.
// Pure layout: glyph advances come from a callback, so it is testable without a font.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace desktop {

struct LaidGlyph {
    char32_t codePoint;
    glm::vec2 pen;  // baseline origin, from the rectangle's upper-left corner (y down)
    glm::vec4 color;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    float width = 0;   // widest line
    float height = 0;  // every line
    int lineCount = 0;
    bool fits = true;  // within the rectangle's height
};

struct TextStyle {
    float lineHeight = 0;  // baseline to baseline
    float ascender = 0;    // baseline below the line's top
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
};

using AdvanceFn = std::function<float(char32_t)>;

// Lays out code points (colors holds one colour per code point) in a box of the given size.
TextLayoutResult LayoutText(const std::u32string& text, const std::vector<glm::vec4>& colors, glm::vec2 box,
                            const TextStyle& style, const AdvanceFn& advance);

// Whether a line may break before and after this character without a space.
bool BreaksAnywhere(char32_t c);

}  // namespace desktop
