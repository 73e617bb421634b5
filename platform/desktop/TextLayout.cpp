// Word wrapping and alignment of label text.
#include "platform/desktop/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace desktop {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Closing marks never begin a line and opening marks never end one: each stays with the
// character it belongs to.
bool NeverStartsLine(char32_t c) {
    static constexpr std::u32string_view marks =
        U"。，、；：？！）》」』】〕〉〗〙〛”’…‥·・ー々〜～％,.;:!?)]}%";
    return marks.find(c) != std::u32string_view::npos;
}

bool NeverEndsLine(char32_t c) {
    static constexpr std::u32string_view marks = U"（《「『【〔〈〖〘〚“‘([{";
    return marks.find(c) != std::u32string_view::npos;
}

// The end of the token starting at i: a word, a space, or one character that breaks anywhere,
// with the closing marks after it and, after an opening mark, the token it opens.
size_t TokenEnd(const std::u32string& text, size_t i, size_t end) {
    if (IsSpace(text[i])) return i + 1;
    size_t j = i + 1;
    if (NeverEndsLine(text[i]) && j < end && !IsSpace(text[j])) return TokenEnd(text, j, end);
    if (!BreaksAnywhere(text[i]))
        while (j < end && !IsSpace(text[j]) && !BreaksAnywhere(text[j]) && !NeverEndsLine(text[j])) ++j;
    while (j < end && NeverStartsLine(text[j])) ++j;
    return j;
}

struct Line {
    size_t begin = 0, end = 0;  // code point range, trailing spaces included
    float width = 0;            // trailing spaces excluded
};

// One paragraph (no '\n') into lines. Tokens are a word, a space, or one character that
// breaks anywhere; a token that does not fit moves to a fresh line.
void WrapParagraph(const std::u32string& text, size_t begin, size_t end, float maxWidth,
                   const AdvanceFn& advance, std::vector<Line>& lines) {
    Line line{begin, begin, 0};
    float x = 0;
    size_t i = begin;
    auto finish = [&](size_t at) {
        line.end = at;
        lines.push_back(line);
        line = Line{at, at, 0};
        x = 0;
    };
    while (i < end) {
        const size_t j = TokenEnd(text, i, end);
        float w = 0;
        for (size_t k = i; k < j; ++k) w += advance(text[k]);
        const bool space = IsSpace(text[i]);
        if (!space && x > 0 && x + w > maxWidth) finish(i);
        if (!space && x == 0 && w > maxWidth) {
            // A word wider than the line: break it between letters.
            for (size_t k = i; k < j; ++k) {
                const float a = advance(text[k]);
                if (x > 0 && x + a > maxWidth && !NeverStartsLine(text[k])) finish(k);
                x += a;
                line.width = x;
            }
            i = j;
            continue;
        }
        if (space && x == 0 && line.begin != begin) {  // spaces that wrapped vanish
            line.begin = line.end = j;
            i = j;
            continue;
        }
        x += w;
        if (!space) line.width = x;
        i = j;
    }
    finish(end);
}

float AlignX(engine::TextAnchor a) {
    using engine::TextAnchor;
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0.0f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

float AlignY(engine::TextAnchor a) {
    using engine::TextAnchor;
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0.0f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

}  // namespace

bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, kana, unified ideographs, punctuation
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);  // extension planes
}

TextLayoutResult LayoutText(const std::u32string& text, const std::vector<glm::vec4>& colors, glm::vec2 box,
                            const TextStyle& style, const AdvanceFn& advance) {
    std::vector<Line> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') continue;
        WrapParagraph(text, start, i, std::max(box.x, 1.0f), advance, lines);
        start = i + 1;
    }
    TextLayoutResult out;
    out.lineCount = static_cast<int>(lines.size());
    out.height = style.lineHeight * static_cast<float>(lines.size());
    for (const Line& l : lines) out.width = std::max(out.width, l.width);
    out.fits = out.height <= box.y + 0.5f;
    const float top = (box.y - out.height) * AlignY(style.alignment);
    const float alignX = AlignX(style.alignment);
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float x = (box.x - l.width) * alignX;
        const float baseline = top + style.ascender + style.lineHeight * static_cast<float>(n);
        for (size_t k = l.begin; k < l.end; ++k) {
            const glm::vec4 c = k < colors.size() ? colors[k] : glm::vec4(1.0f);
            if (!IsSpace(text[k])) out.glyphs.push_back({text[k], {x, baseline}, c});
            x += advance(text[k]);
        }
    }
    return out;
}

}  // namespace desktop
