// The UI's sprite textures. A sprite gets its place on an atlas page the first time it is
// drawn; its pixels are painted and uploaded once per frame for all sprites placed since the
// last upload (before that frame's draws) and let go at once, so only the GPU keeps them. A
// change to the sprite registry, or textures lost with the GL context, drops every page: the
// sprites are placed and painted again as they are drawn.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/GlCommon.h"
#include "platform/desktop/ShelfPacker.h"

namespace engine {
struct SpriteImage;
}

namespace desktop {

class SpritePages {
  public:
    struct Placed {
        GLuint page = 0;
        glm::vec4 uv{0};  // u0, v0 (top row), u1, v1 (bottom row)
        glm::vec2 size{0};
        glm::vec4 border{0};
        bool opaque = false;  // every pixel has full alpha; known once uploaded
    };

    SpritePages();
    ~SpritePages();
    SpritePages(const SpritePages&) = delete;
    SpritePages& operator=(const SpritePages&) = delete;

    // The sprite's place for drawing (its pixels arrive with the next Upload); null for a
    // name the registry does not know. Names match as the registry matches them. The pointer
    // stays valid until Reset.
    const Placed* Find(const std::string& name);
    // Paints and uploads every sprite placed since the last call. Call before drawing.
    void Upload();
    // Drops every page and place (their textures too, unless the context that held them is gone).
    void Reset(bool contextLost = false);

  private:
    struct Pending {
        const engine::SpriteImage* image;
        Placed* placed;
        int page;
        glm::ivec2 at;  // the cell's corner on its page
    };
    GLuint Texture(int page);

    ShelfPacker packer_;
    std::vector<GLuint> textures_;  // by packer page
    std::unordered_map<std::string, Placed> placed_;
    std::vector<Pending> pending_;
    uint64_t version_ = 0;
};

}  // namespace desktop
