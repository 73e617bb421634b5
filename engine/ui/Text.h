// A UI label: UTF-8 text with optional <color=#RRGGBB>..</color> spans, and the helpers that
// turn such text into coloured runs (for renderers) or plain text (for scripts and dumps).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A piece of text drawn in one colour.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool operator==(const TextRun&) const = default;
};

// Splits text into runs by its colour spans; text outside any span takes baseColor. Spans
// nest; "#RRGGBB" and "#RRGGBBAA" are understood, and a malformed or unknown tag is kept as
// literal text. Empty runs are dropped and neighbours of one colour are merged.
std::vector<TextRun> ParseColorRuns(std::string_view text, glm::vec4 baseColor = glm::vec4(1.0f));
// The text without its colour tags, as the player reads it.
std::string StripColorTags(std::string_view text);

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Shrinks the font (down to resizeTextMinSize) until the text fits the rectangle.
    bool bestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1.0f;
    bool supportRichText = true;

    // The runs to draw, colour tags applied with this text's colour as the base.
    std::vector<TextRun> Runs() const;
    // The text as shown, tags removed.
    std::string plainText() const;

    std::string TypeName() const override { return "Text"; }
};

// Splits UTF-8 text into code points (invalid bytes become U+FFFD); for text layout.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
