// Named sprites that UI images refer to by name (procedurally drawn coins, buttons, panels...).
// Content registers each sprite's size and a painter; the pixels are made only when a renderer
// first needs them, so a headless run never draws a sprite and a renderer can let the pixels go
// once they are on the GPU (and paint them again should it lose its textures).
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
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Makes a sprite's width * height * 4 bytes. Several painters may run at once on different
// threads, so a painter reads only what it captured.
using SpritePainter = std::function<std::vector<uint8_t>()>;

struct SpriteImage {
    std::string name;
    int width = 0, height = 0;
    // Nine-slice borders in sprite pixels: left, bottom, right, top (zero = none).
    glm::vec4 border{0.0f};
    SpritePainter paint;

    // Paints the sprite now; a painter that returns the wrong amount gives a transparent sprite
    // of the registered size, so layouts and atlas places stay as registered.
    std::vector<uint8_t> Pixels() const;
};

class SpriteAtlas {
  public:
    // Adds or replaces a sprite made from pixels at hand (kept as given). Returns false (and
    // keeps nothing) when the pixel count does not match width * height * 4 or the size is not
    // positive.
    static bool Register(std::string name, std::vector<uint8_t> rgba, int width, int height,
                         glm::vec4 border = glm::vec4(0.0f));
    // Adds or replaces a sprite whose pixels are painted when first needed. False (nothing
    // kept) for a size that is not positive or an empty painter.
    static bool RegisterPainted(std::string name, int width, int height, glm::vec4 border,
                                SpritePainter paint);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static const SpriteImage* Find(std::string_view name);  // null when unknown
    // The sprite's pixels, painted now; empty when there is no such sprite.
    static std::vector<uint8_t> Pixels(std::string_view name);
    // Paints the given sprites, spread over a few threads; entry k is images[k]'s pixels.
    static std::vector<std::vector<uint8_t>> PaintAll(std::span<const SpriteImage* const> images);
    // How many times a painter has run in this process (a headless run stays at zero).
    static uint64_t paintCount();
    static void Remove(std::string_view name);
    static void Clear();
    // Grows on every change, so the renderer knows when to re-pack.
    static uint64_t version();
    static void ForEach(const std::function<void(const SpriteImage&)>& visit);
};

}  // namespace engine
