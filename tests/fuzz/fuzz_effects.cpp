// libFuzzer target for the particle preset reader: any text yields a registered preset or an
// error naming the file, never a crash or an allocation no emitter could hold; a preset that
// loads plays for a few frames on an emitter. For a longer run:
//   build/default/tests/fuzz/fuzz_effects -max_total_time=600 -max_len=4096 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AuthoredJson.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const bool loaded = engine::ParticlePresets::LoadText(text, "effects/fuzz.json", errors);
    if (loaded != errors.empty()) __builtin_trap();
    if (!loaded) return 0;
    // Play the first name the file gave (the reader requires at least one).
    const std::string name = (*engine::ReadAuthoredJson(text, "").value)["names"][0].get<std::string>();
    const engine::ParticleParams* params = engine::ParticlePresets::Find(name);
    if (!params || params->maxParticles > engine::ParticleParams::kMostParticles) __builtin_trap();
    engine::World world;
    engine::GameObject* g = world.CreateGameObject("emitter");
    auto* system = g->AddComponent<engine::ParticleSystem>();
    system->ApplyPreset(name);
    system->Play();
    for (int frame = 0; frame < 3; ++frame) world.Tick(1.0 / 60.0);
    return 0;
}
