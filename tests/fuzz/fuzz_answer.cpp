// libFuzzer target for the collection server's answers: whatever comes back over the network,
// reading it yields a text (accepted only when it is exactly "1") and never crashes or throws,
// and the form it takes in the log is short and free of control characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/services/Net_http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    for (Http_OP op : {Http_OP::EQUIPSIGN, Http_OP::LOGIN, Http_OP::NULL_OP})
        (void)Net_http::RectMessage(op, answer);
    // What reaches the log is short and holds no line breaks or other control characters.
    const std::string logged = Net_http::LoggableText(answer);
    if (logged.size() > 4 * Net_http::kLoggedAnswerLength + 32) __builtin_trap();
    for (char c : logged)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
    return 0;
}
