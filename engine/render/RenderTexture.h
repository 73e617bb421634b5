// An off-screen picture a camera renders into and a RawImage shows. The engine only
// describes it; the renderer creates the GPU texture lazily, keyed by id.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class RenderTexture {
  public:
    int width = 256;
    int height = 256;
    int depthBits = 24;  // 0 = no depth buffer
    uint32_t id = 0;     // unique per texture, never 0; the renderer's key

    RenderTexture(int w = 256, int h = 256, int depth = 24);
    // A new texture with the same description (size and depth), but its own picture.
    static std::shared_ptr<RenderTexture> Create(int w, int h, int depth = 24);
    static std::shared_ptr<RenderTexture> CreateLike(const RenderTexture& description);

    float aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

}  // namespace engine
