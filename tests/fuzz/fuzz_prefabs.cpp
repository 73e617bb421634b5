// libFuzzer target for the template reader: any text registered as a prefab and built once
// under an inactive holder yields the template or errors that say why, and never crashes,
// hangs or throws. The engine's own component readers are there; the game's are not (their
// types read as unknown). For a longer run:
//   build/default/tests/fuzz/fuzz_prefabs -max_total_time=600 -max_len=4096 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PrefabLoader.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::World world;
    // Something for "template" fields to name, and the prefab itself for one that names itself.
    world.RegisterTemplate("Model/plain", [](engine::World& w, engine::Transform* parent) {
        return w.CreateGameObject("plain", parent);
    });
    std::vector<std::string> errors;
    if (engine::PrefabLoader::Register(world, "little/fuzz", text, "prefabs/little/fuzz.json", errors)) {
        engine::PrefabLoader::Check(world, {"little/fuzz"}, errors);
        for (int frame = 0; frame < 2; ++frame) world.Tick(1.0 / 60.0);
    } else if (errors.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    return 0;
}
