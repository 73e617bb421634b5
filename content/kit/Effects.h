// The particle effects of the game: muzzle flashes, goo hits, death puffs, spawn dirt,
// explosions, coin sparkles, fire and lightning sparks. They are authored as files in
// assets/effects/ (listed by its index.json), each under a descriptive name and under the
// names of the battle's effect templates that show it ("enemyHurtEffect", "喷火受击"...), so
// a template's ParticleSystem can name its preset after itself.
#pragma once

#include <string>
#include <vector>

namespace engine {
class AssetSource;
}

namespace content::kit {

// Reads the effect files; returns the errors met (empty when all loaded).
std::vector<std::string> RegisterEffects(const engine::AssetSource* assets);

}  // namespace content::kit
