// Glyphs of one FreeType face rasterised on demand into a single-channel atlas texture, keyed
// by code point and pixel size. The CJK face covers Chinese and Latin, so a line mixing both
// needs no fallback; code points the face lacks are skipped rather than drawn as boxes.
#pragma once

#include <glad/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

namespace desktop {

struct GlyphInfo {
    float advance = 0;               // pixels
    glm::ivec2 bearing{0}, size{0};  // bitmap offset from the pen (y up) and size, pixels
    glm::vec4 uv{0};                 // u0, v0 (top), u1, v1 (bottom) in the atlas
    bool drawable = false;           // has ink and a place in the atlas
};

struct FontMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
};

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Opens the face (the first face of a collection) and creates the atlas texture.
    bool Open(const std::string& path, std::string* error);
    // The glyph for a code point at a pixel size, rasterised on first use; null when the face
    // lacks it (space and other blank glyphs are returned, with drawable false).
    const GlyphInfo* Glyph(char32_t codePoint, int pixelSize);
    FontMetrics Metrics(int pixelSize);
    GLuint texture() const { return texture_; }
    // Call before a frame's text: empties the atlas if it filled up during the last frame
    // (glyphs of that frame were dropped), so it refills with what is on screen now.
    void BeginFrame();

  private:
    bool SetSize(int pixelSize);
    bool Place(glm::ivec2 size, glm::ivec2* at);

    struct Face;
    std::unique_ptr<Face> face_;
    GLuint texture_ = 0;
    static constexpr int kAtlasSize = 2048;
    glm::ivec2 pen_{1, 1};
    int rowHeight_ = 0;
    bool full_ = false;
    int currentSize_ = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::unordered_map<int, FontMetrics> metrics_;
};

}  // namespace desktop
