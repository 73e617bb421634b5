// The particle effects of the game as presets: muzzle flashes, goo hits, death puffs, spawn
// dirt, explosions, coin sparkles, fire and lightning sparks. Each is registered under a
// descriptive name and under the names of the battle's effect templates that show it
// ("enemyHurtEffect", "喷火受击"...), so a template's ParticleSystem can name its preset
// after itself.
#pragma once

#include <string>
#include <vector>

namespace content::kit {

// Every preset name the kit registers.
std::vector<std::string> EffectPresetNames();

void RegisterEffects();

}  // namespace content::kit
