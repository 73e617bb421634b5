// Registers everything the studio authored (scenes, templates, models, effects, sprites and
// sounds) with a world. Each content module has its own Register function; this file lists them.
#pragma once

namespace engine {
class World;
}

namespace content {

// Registers every scene and template. Safe to call once per world.
void RegisterAll(engine::World& world);

}  // namespace content
