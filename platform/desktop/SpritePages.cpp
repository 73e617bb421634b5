// Sprite atlas pages filled on demand.
#include "platform/desktop/SpritePages.h"

#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "platform/desktop/SpriteCell.h"

namespace desktop {
namespace {

constexpr int kPageSize = 2048;
constexpr int kPadding = 2;  // pixels of repeated edge around each sprite, against bleeding

}  // namespace

SpritePages::SpritePages() : packer_(kPageSize) {}

SpritePages::~SpritePages() {
    Reset();
}

GLuint SpritePages::Texture(int page) {
    while (static_cast<int>(textures_.size()) <= page) {
        const glm::ivec2 size = packer_.pages()[textures_.size()];
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // Two levels: sprites made for a full-HD canvas stay smooth in the small window,
        // and the padding keeps neighbours apart at that level. The levels are set before
        // any storage, so the driver makes exactly two (not a full chain it copies out of
        // later). The nearer level, filtered: the canvas is drawn at whole or half size in
        // the usual windows, where that is the exact level, and one level costs half of
        // blending two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Storage only: cells arrive as their sprites are first drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x / 2, size.y / 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        textures_.push_back(t);
    }
    return textures_[page];
}

const SpritePages::Placed* SpritePages::Find(const std::string& name) {
    if (engine::SpriteAtlas::version() != version_) {
        Reset();
        version_ = engine::SpriteAtlas::version();
    }
    if (auto it = placed_.find(name); it != placed_.end()) return &it->second;
    // Places are kept under the registry's spelling; "Heros/hero2" finds "heros/hero2".
    const std::string key = engine::World::NormalizeAssetPath(name);
    if (auto it = placed_.find(key); it != placed_.end()) return &it->second;
    const engine::SpriteImage* image = engine::SpriteAtlas::Find(key);
    if (!image) return nullptr;
    const glm::ivec2 sprite{image->width, image->height};
    const ShelfPacker::Place place = packer_.Add(SpriteCell::SizeFor(sprite, kPadding));
    const glm::vec2 page(packer_.pages()[place.page]);
    const glm::vec2 at(place.at + kPadding);
    Placed& placed = placed_[key];
    placed = Placed{Texture(place.page),
                    {at.x / page.x, at.y / page.y, (at.x + sprite.x) / page.x, (at.y + sprite.y) / page.y},
                    glm::vec2(sprite),
                    image->border,
                    false};
    pending_.push_back({image, &placed, place.page, place.at});
    return &placed;
}

void SpritePages::Upload() {
    if (pending_.empty()) return;
    std::vector<const engine::SpriteImage*> images;
    images.reserve(pending_.size());
    for (const Pending& p : pending_) images.push_back(p.image);
    std::vector<std::vector<uint8_t>> pixels = engine::SpriteAtlas::PaintAll(images);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        const SpriteCell cell = SpriteCell::Make(pixels[i], {p.image->width, p.image->height}, kPadding);
        std::vector<uint8_t>().swap(pixels[i]);  // the GPU copy is the one kept
        glBindTexture(GL_TEXTURE_2D, textures_[p.page]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.at.x, p.at.y, cell.size.x, cell.size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                        cell.rgba.data());
        glTexSubImage2D(GL_TEXTURE_2D, 1, p.at.x / 2, p.at.y / 2, cell.size.x / 2, cell.size.y / 2, GL_RGBA,
                        GL_UNSIGNED_BYTE, cell.half.data());
        p.placed->opaque = cell.opaque;
    }
    pending_.clear();
}

void SpritePages::Reset(bool contextLost) {
    if (!contextLost && !textures_.empty())
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    textures_.clear();
    placed_.clear();
    pending_.clear();
    packer_.Clear();
}

}  // namespace desktop
