// libFuzzer target for the collection server's answers: whatever comes back over the network,
// reading it yields a text (accepted only when it is exactly "1") and never crashes or throws.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/services/Net_http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    for (Http_OP op : {Http_OP::EQUIPSIGN, Http_OP::LOGIN, Http_OP::NULL_OP}) (void)Net_http::RectMessage(op, answer);
    return 0;
}
