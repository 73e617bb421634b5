// Reads the particle presets from assets/effects/.
#include "content/kit/Effects.h"

#include "engine/render/ParticleSystem.h"

namespace content::kit {

std::vector<std::string> RegisterEffects(const engine::AssetSource* assets) {
    if (!assets) return {"effects: no packaged assets to read the effect files from"};
    return engine::ParticlePresets::LoadAll(*assets);
}

}  // namespace content::kit
