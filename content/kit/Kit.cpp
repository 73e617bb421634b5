// Registers everything the kit makes, models first so the portraits can take their colours.
#include "content/kit/Kit.h"

#include "content/kit/Effects.h"
#include "content/kit/KitShowcase.h"
#include "content/kit/ModelLibrary.h"
#include "content/kit/Sounds.h"
#include "content/kit/Sprites.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "game/core/SoundBank.h"

namespace content::kit {

void Register(engine::World& world) {
    auto models = RegisterModels(world);
    // Sprites, sounds and presets live in process-wide registries: make them once, and again
    // only if something cleared them.
    if (!engine::SpriteAtlas::Has("coin")) RegisterSprites();
    if (!SoundBank::Get(7)) RegisterSounds();
    if (!engine::ParticlePresets::Has("bornEffect")) RegisterEffects();
    RegisterShowcase(world);
    engine::Log::Info("content kit: {} models", models.size());
}

}  // namespace content::kit
