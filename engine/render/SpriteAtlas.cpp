// The sprite registry content fills at start-up, and the painting of its pixels on demand.
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "engine/core/World.h"

namespace engine {
namespace {

// Keeps one process-wide map from normalised sprite name to size, border and painter, and makes
// pixels by running the painter. Sprites given as pixels are wrapped in a painter too, so both
// kinds are stored and drawn the same way. The map has no lock, so it must not change while
// PaintAll's threads read its entries.
struct Registry {
    std::map<std::string, SpriteImage, std::less<>> sprites;
    uint64_t version = 1;
};

// Built on first use, so registration also works from another file's static initialisers.
Registry& registry() {
    static Registry r;
    return r;
}

std::atomic<uint64_t> g_paints{0};

// Widens before multiplying, because the product could overflow an int.
size_t ByteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

std::vector<uint8_t> SpriteImage::Pixels() const {
    ++g_paints;
    std::vector<uint8_t> rgba = paint ? paint() : std::vector<uint8_t>{};
    if (rgba.size() != ByteCount(width, height)) rgba.assign(ByteCount(width, height), 0);
    return rgba;
}

bool SpriteAtlas::Register(std::string name, std::vector<uint8_t> rgba, int width, int height,
                           glm::vec4 border) {
    if (width <= 0 || height <= 0 || rgba.size() != ByteCount(width, height)) return false;
    // Shared, so copying the painter never copies the pixels.
    auto pixels = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
    // Returns a copy, since the same sprite may be painted again later.
    return RegisterPainted(std::move(name), width, height, border, [pixels] { return *pixels; });
}

bool SpriteAtlas::RegisterPainted(std::string name, int width, int height, glm::vec4 border,
                                  SpritePainter paint) {
    if (width <= 0 || height <= 0 || !paint) return false;
    // The key must be made before name is moved into the image, which keeps the spelling it was
    // given.
    std::string key = World::NormalizeAssetPath(name);
    registry().sprites[std::move(key)] =
        SpriteImage{std::move(name), width, height, border, std::move(paint)};
    ++registry().version;
    return true;
}

// The pointer survives later registrations, because map nodes do not move, but not Remove or Clear
// of that sprite. Registering the same name again changes the image it points to.
const SpriteImage* SpriteAtlas::Find(std::string_view name) {
    auto& sprites = registry().sprites;
    auto it = sprites.find(World::NormalizeAssetPath(std::string(name)));
    return it == sprites.end() ? nullptr : &it->second;
}

std::vector<uint8_t> SpriteAtlas::Pixels(std::string_view name) {
    const SpriteImage* image = Find(name);
    return image ? image->Pixels() : std::vector<uint8_t>{};
}

std::vector<std::vector<uint8_t>> SpriteAtlas::PaintAll(std::span<const SpriteImage* const> images) {
    // Painting is pure per sprite, so a screenful of new sprites is shared out over a few
    // threads; the registry itself is only read.
    std::vector<std::vector<uint8_t>> pixels(images.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each index is claimed by one thread, which writes only that slot of a vector already at
        // full size, so no lock is needed.
        for (size_t i = next++; i < images.size(); i = next++) pixels[i] = images[i]->Pixels();
    };
    const unsigned wanted = static_cast<unsigned>(std::min<size_t>(images.size(), 8));
    // The calling thread works too, hence the minus one: 3 images on 16 cores give 2 helpers. An
    // unknown core count is reported as 0 and clamps to 1, giving none.
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, std::max(wanted, 1u)) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so they must finish before it returns.
    for (auto& t : threads) t.join();
    return pixels;
}

uint64_t SpriteAtlas::paintCount() {
    return g_paints.load();
}

void SpriteAtlas::Remove(std::string_view name) {
    auto& sprites = registry().sprites;
    if (auto it = sprites.find(World::NormalizeAssetPath(std::string(name))); it != sprites.end()) {
        sprites.erase(it);
        // An unknown name leaves the version alone, which spares a needless re-pack.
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

// The visitor must not remove sprites, as that would break the loop's iterator.
void SpriteAtlas::ForEach(const std::function<void(const SpriteImage&)>& visit) {
    for (const auto& [name, image] : registry().sprites) visit(image);
}

}  // namespace engine
