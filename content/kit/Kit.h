// The content kit: models, sprites, sounds and particle presets made at start-up, and the
// "kitShowcase" scene that lines them up for a look.
#pragma once

namespace engine {
class World;
}

namespace content::kit {

// Loads the model descriptions into templates and registers the sprites, sounds and effect
// presets (drawn and synthesized once per process; later worlds reuse them). Without an
// asset source the models are skipped and everything else still registers.
void Register(engine::World& world);

}  // namespace content::kit
