// libFuzzer target for the automation script reader: any text gives a script or an error
// naming a line inside the text; never a crash, hang or throw.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = app::ParseScript(text);
    if (auto* error = std::get_if<app::ScriptError>(&parsed)) {
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        if (error->line < 1 || error->line > lines || error->reason.empty()) __builtin_trap();
    }
    return 0;
}
