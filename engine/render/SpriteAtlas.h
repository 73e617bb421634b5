// Named sprites made by content at start-up (procedurally drawn coins, buttons, panels...)
// that UI images refer to by name. Content registers RGBA pixels here; the renderer packs
// every registered sprite into atlas textures and re-packs when the set changes.
//
// Pixels are 8-bit RGBA, straight (not premultiplied) alpha, rows from the top. A sprite is
// drawn at one canvas pixel per sprite pixel when its image keeps its native size; make
// sprites at canvas resolution (1080 wide) to stay crisp in a full-HD window.
//
// Names may carry a folder ("Heros/hero1"); folder names match regardless of case, as they do
// for every asset path.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpriteImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    // Nine-slice borders in sprite pixels: left, bottom, right, top (zero = none).
    glm::vec4 border{0.0f};
};

class SpriteAtlas {
  public:
    // Adds or replaces a sprite. Returns false (and keeps nothing) when the pixel count does
    // not match width * height * 4 or the size is not positive.
    static bool Register(std::string name, std::vector<uint8_t> rgba, int width, int height,
                         glm::vec4 border = glm::vec4(0.0f));
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static const SpriteImage* Find(std::string_view name);  // null when unknown
    static void Remove(std::string_view name);
    static void Clear();
    // Grows on every change, so the renderer knows when to re-pack.
    static uint64_t version();
    static void ForEach(const std::function<void(const SpriteImage&)>& visit);
};

}  // namespace engine
