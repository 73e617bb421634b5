// FreeType glyph rasterising into the text atlas.
#include "platform/desktop/FontCache.h"

// The FreeType header by its own name, not the FT_FREETYPE_H macro, so the layer check can read it.
#include <freetype/freetype.h>
#include <ft2build.h>

#include <algorithm>
#include <vector>

namespace desktop {

// Turns code points into glyph bitmaps with FreeType and packs them into one texture that text can
// be drawn from. Glyph looks in its map first; on a miss it sets the size, renders, reserves room
// through Place and uploads the pixels. Open has to succeed before glyphs are asked for, with a GL
// context current. When the atlas runs out of room a flag is raised, and the next BeginFrame
// forgets every glyph and packs from the start.
struct FontCache::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        // The face goes first: FT_Done_FreeType also frees the faces of its library, so the other
        // order would free this one twice.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because unique_ptr needs the complete Face type to destroy it, and the header only
// declares that type.
FontCache::FontCache() = default;

FontCache::~FontCache() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FontCache::Open(const std::string& path, std::string* error) {
    face_ = std::make_unique<Face>();
    if (FT_Init_FreeType(&face_->library) != 0) {
        *error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(face_->library, path.c_str(), 0, &face_->face) != 0) {
        *error = "cannot open the font " + path + " (install fonts-wqy-microhei)";
        return false;
    }
    FT_Select_Charmap(face_->face, FT_ENCODING_UNICODE);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Texture storage made without data has undefined contents; zeros keep the gaps between glyphs
    // blank for linear filtering.
    std::vector<uint8_t> zeros(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void FontCache::BeginFrame() {
    if (!full_) return;
    glyphs_.clear();
    pen_ = {1, 1};
    rowHeight_ = 0;
    full_ = false;
}

bool FontCache::SetSize(int pixelSize) {
    // Metrics and Glyph share the one face, so its size is switched only when the request differs
    // from the last.
    if (pixelSize == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

FontMetrics FontCache::Metrics(int pixelSize) {
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (face_ && SetSize(pixelSize)) {
        const FT_Size_Metrics& sm = face_->face->size->metrics;
        // FreeType gives these in 1/64 pixel: 1216 becomes 19.0.
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    }
    metrics_[pixelSize] = m;
    return m;
}

// Shelf packing with a pixel of air around every glyph so filtering never picks a neighbour.
bool FontCache::Place(glm::ivec2 size, glm::ivec2* at) {
    if (size.x + 2 > kAtlasSize || size.y + 2 > kAtlasSize) return false;
    if (pen_.x + size.x + 1 > kAtlasSize) {
        // Start a new row below the tallest glyph of this one. After a 20x24 glyph at (1, 1) the
        // pen is at (22, 1), and the next row begins at y = 1 + 24 + 1 = 26.
        pen_ = {1, pen_.y + rowHeight_ + 1};
        rowHeight_ = 0;
    }
    if (pen_.y + size.y + 1 > kAtlasSize) return false;
    *at = pen_;
    pen_.x += size.x + 1;
    rowHeight_ = std::max(rowHeight_, size.y);
    return true;
}

const GlyphInfo* FontCache::Glyph(char32_t codePoint, int pixelSize) {
    // Code point above, size in the low 16 bits: U+0041 at 24 pixels gives 0x410018.
    const uint64_t key = (static_cast<uint64_t>(codePoint) << 16) | static_cast<uint64_t>(pixelSize & 0xffff);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!face_ || !SetSize(pixelSize)) return nullptr;
    const FT_UInt index = FT_Get_Char_Index(face_->face, codePoint);
    if (index == 0) return nullptr;  // not in the face: skip it, never a box
    if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    const FT_GlyphSlot slot = face_->face->glyph;
    GlyphInfo info;
    // The face's own (unhinted) advance: hinting rounds each advance to whole pixels, which at
    // small sizes opens gaps inside words and closes spaces between them.
    info.advance = slot->linearHoriAdvance != 0 ? static_cast<float>(slot->linearHoriAdvance) / 65536.0f
                                                : static_cast<float>(slot->advance.x) / 64.0f;
    info.bearing = {slot->bitmap_left, slot->bitmap_top};
    info.size = {static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)};
    glm::ivec2 at;
    if (info.size.x > 0 && info.size.y > 0) {
        if (!Place(info.size, &at)) {
            full_ = true;  // this glyph is missing for one frame; the atlas restarts next frame
            return nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The rows below have no padding; with the default alignment of 4, a 5-pixel row would be
        // read as 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // FreeType's pitch may exceed the width; copy rows tightly.
        std::vector<uint8_t> rows(static_cast<size_t>(info.size.x) * static_cast<size_t>(info.size.y));
        for (int y = 0; y < info.size.y; ++y)
            std::copy_n(slot->bitmap.buffer + y * slot->bitmap.pitch, info.size.x,
                        rows.data() + static_cast<size_t>(y) * static_cast<size_t>(info.size.x));
        glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, info.size.x, info.size.y, GL_RED, GL_UNSIGNED_BYTE,
                        rows.data());
        const float s = 1.0f / kAtlasSize;
        info.uv = {at.x * s, at.y * s, (at.x + info.size.x) * s, (at.y + info.size.y) * s};
        info.drawable = true;
    }
    // Map entries do not move on a rehash, so the pointer holds until BeginFrame clears the map.
    return &glyphs_.emplace(key, info).first->second;
}

}  // namespace desktop
