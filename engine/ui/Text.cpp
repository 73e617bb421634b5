// Colour spans of UI text and UTF-8 decoding.
#include "engine/ui/Text.h"

#include <array>
#include <optional>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Two digits make one channel, in the order red, green, blue, alpha. With six digits alpha keeps
// its initial 1: FF8000 gives 1, 128/255 (about 0.5), 0 and 1.
std::optional<glm::vec4> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (!hi || !lo) return std::nullopt;
        c[static_cast<int>(i / 2)] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return c;
}

std::optional<glm::vec4> ParseColorValue(std::string_view v) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') return ParseHexColor(v.substr(1));
    static constexpr std::array<std::pair<std::string_view, glm::vec4>, 10> kNamed{{
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.65f, 0, 1}},
    }};
    // Names match exactly, case included: "Red" is unknown, and its tag then stays in the text.
    for (auto& [name, colour] : kNamed)
        if (v == name) return colour;
    return std::nullopt;
}

// Moves the gathered text into the runs. Call it before the current colour changes, or the text
// takes the wrong colour. Skipping empty text is what makes empty spans vanish.
void Flush(std::vector<TextRun>& runs, std::string& pending, glm::vec4 colour) {
    if (pending.empty()) return;
    if (!runs.empty() && runs.back().color == colour)
        runs.back().text += pending;
    else
        runs.push_back({pending, colour});
    pending.clear();
}

}  // namespace

std::vector<TextRun> ParseColorRuns(std::string_view text, glm::vec4 baseColor) {
    std::vector<TextRun> runs;
    // A stack of open spans with the current colour at the back. The base colour at the bottom is
    // never popped, so back() is valid throughout.
    std::vector<glm::vec4> colours{baseColor};
    std::string pending;
    size_t i = 0;
    while (i < text.size()) {
        std::string_view rest = text.substr(i);
        if (rest.starts_with(kOpen)) {
            size_t end = rest.find('>');
            auto colour = end == std::string_view::npos
                              ? std::nullopt
                              : ParseColorValue(rest.substr(kOpen.size(), end - kOpen.size()));
            if (colour) {
                // Text before the tag still belongs to the enclosing colour, so it is flushed
                // before the push. The index end counts from rest, which starts at i, so adding
                // end + 1 lands just past the '>'.
                Flush(runs, pending, colours.back());
                colours.push_back(*colour);
                i += end + 1;
                continue;
            }
        } else if (rest.starts_with(kClose) && colours.size() > 1) {
            Flush(runs, pending, colours.back());
            colours.pop_back();
            i += kClose.size();
            continue;
        }
        // Reached by ordinary text, by tags that do not parse and by a closing tag with no open
        // span. One byte is copied and the scan resumes at the next, so a valid tag after a broken
        // one is still found.
        pending += text[i++];
    }
    // A span left open runs to the end of the text.
    Flush(runs, pending, colours.back());
    return runs;
}

std::string StripColorTags(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseColorRuns(text)) out += run.text;
    return out;
}

std::vector<TextRun> Text::Runs() const {
    // An empty text gives no runs here, just as ParseColorRuns does.
    if (!supportRichText) return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, color}};
    return ParseColorRuns(text, color);
}

std::string Text::plainText() const {
    return supportRichText ? StripColorTags(text) : text;
}

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // Each pass emits one code point and consumes at least one byte, so the byte count is enough
    // room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte tell how many continuation bytes follow. A
        // continuation byte in first place, or any other pattern, gives -1.
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xE  ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        if (extra < 0 ||
            i + static_cast<size_t>(extra) >= text.size() + (extra == 0)) {  // truncated sequence
            out += kReplacement;
            ++i;
            continue;
        }
        // The shifted mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or
        // 3 extra bytes. For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, and are rejected as
        // overlong.
        if (!valid || cp < kMinForLength[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out += kReplacement;
            // Skips only the lead byte, so a good character right after it is not swallowed. The
            // leftover continuation bytes each become a replacement of their own: ED A0 80 yields
            // three.
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
