// libFuzzer target for the telemetry reports kept in the settings store: whatever a damaged or
// edited store holds under a report's key reads as a report or as nothing, never a crash or
// throw, and a report that reads is written back to a text that reads as the same report.
//   build/default/tests/fuzz/fuzz_kept_reports -max_total_time=600 -max_len=4096 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/services/Net_http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto report = Net_http::ParseKept(text);
    if (!report) return 0;
    if (report->_timeout < 1 || report->_timeout > 300) __builtin_trap();
    auto again = Net_http::ParseKept(Net_http::KeptText(*report));
    if (!again || again->_OP != report->_OP || again->_dic != report->_dic ||
        again->_timeout != report->_timeout)
        __builtin_trap();
    return 0;
}
