// The game's sprites, drawn procedurally into RGBA pixels: buttons and panels (nine-sliced),
// icons, stars, locks, hero and partner portraits in their models' colours, chapter pictures
// and backdrops. They are registered with the engine's sprite registry by size and drawing;
// the drawing runs only when a renderer first needs the pixels.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace content::kit {

// One sprite the kit makes: its name, pixel size and nine-slice border (left, bottom,
// right, top; zero = not sliced).
struct SpriteSpec {
    std::string name;
    int width = 0, height = 0;
    glm::vec4 border{0.0f};
};

// Every sprite the kit makes, in drawing order.
std::vector<SpriteSpec> SpriteSpecs();

// Registers every sprite (none is drawn yet). Returns how many were registered.
int RegisterSprites();

// Registers a picture for each chapter the stage table names (entry k is chapter k's picture
// name) that has none yet, so a longer table brings its own chapter art. Returns how many.
int RegisterChapterArt(const std::vector<std::string>& chapterPictures);

}  // namespace content::kit
