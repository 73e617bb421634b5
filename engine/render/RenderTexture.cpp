// Render texture descriptions and their ids.
#include "engine/render/RenderTexture.h"

#include <atomic>

namespace engine {

namespace {
// Counting starts at 1 because 0 is not a valid id. The atomic increment keeps ids distinct when
// textures are created on several threads.
std::atomic<uint32_t> g_nextTextureId{1};
}

RenderTexture::RenderTexture(int w, int h, int depth)
    : width(w), height(h), depthBits(depth), id(g_nextTextureId.fetch_add(1)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int w, int h, int depth) {
    return std::make_shared<RenderTexture>(w, h, depth);
}

// Goes through Create, so the copy draws a fresh id.
std::shared_ptr<RenderTexture> RenderTexture::CreateLike(const RenderTexture& description) {
    return Create(description.width, description.height, description.depthBits);
}

}  // namespace engine
