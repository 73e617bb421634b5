// The sprite registry content fills at start-up.
#include "engine/render/SpriteAtlas.h"

#include <map>

#include "engine/core/World.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, SpriteImage, std::less<>> sprites;
    uint64_t version = 1;
};

// Built on first call, so it is ready even for code that registers sprites during static
// initialisation.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

bool SpriteAtlas::Register(std::string name, std::vector<uint8_t> rgba, int width, int height,
                           glm::vec4 border) {
    // The sizes are widened before multiplying so the product is not computed in int. A 2 x 2
    // sprite needs 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // The key must be made before name is moved away; the image keeps the name as it was given.
    std::string key = World::NormalizeAssetPath(name);
    SpriteImage image{std::move(name), width, height, std::move(rgba), border};
    registry().sprites[std::move(key)] = std::move(image);
    ++registry().version;
    return true;
}

// The pointer refers into the map: adding other sprites leaves it valid, removing this one does
// not.
const SpriteImage* SpriteAtlas::Find(std::string_view name) {
    auto& sprites = registry().sprites;
    auto it = sprites.find(World::NormalizeAssetPath(std::string(name)));
    return it == sprites.end() ? nullptr : &it->second;
}

void SpriteAtlas::Remove(std::string_view name) {
    auto& sprites = registry().sprites;
    // An unknown name leaves the version alone, avoiding a needless re-pack.
    if (auto it = sprites.find(World::NormalizeAssetPath(std::string(name))); it != sprites.end()) {
        sprites.erase(it);
        ++registry().version;
    }
}

void SpriteAtlas::Clear() {
    registry().sprites.clear();
    ++registry().version;
}

uint64_t SpriteAtlas::version() {
    return registry().version;
}

void SpriteAtlas::ForEach(const std::function<void(const SpriteImage&)>& visit) {
    // Visits in key order; visit must not remove sprites while the loop runs.
    for (const auto& [name, image] : registry().sprites) visit(image);
}

}  // namespace engine
