// libFuzzer target for the model description reader: any text yields a model or an error that
// says why, never a crash or throw; a model that reads builds into a posed object tree that
// runs for a few frames. For a longer run:
//   build/default/tests/fuzz/fuzz_models -max_total_time=600 -max_len=4096 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/kit/ModelLibrary.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto desc = content::kit::ParseModel(text, &error);
    if (!desc) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    engine::World world;
    content::kit::BuildModel(world, *desc, nullptr, nullptr);
    for (int frame = 0; frame < 2; ++frame) world.Tick(1.0 / 60.0);
    return 0;
}
