// "kitShowcase": a development scene that stands the kit's models in an arena, each in a
// different animation state, with a strip of the kit's sprites over it.
#pragma once

namespace engine {
class World;
}

namespace content::kit {

// "kitShowcase" shows the kit; "kitHeroes" the 36 heroes in rows of six.

void RegisterShowcase(engine::World& world);

}  // namespace content::kit
