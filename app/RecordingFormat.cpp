// Lines of a recorded run in the script language.
#include "app/RecordingFormat.h"

#include <iterator>

#include "engine/input/Input.h"

namespace app {

namespace {

// The word must be one that engine::KeyFromName reads back, because the script parser looks up
// key-down and key-up names there.
std::string_view KeyWord(int8_t code) {
    return engine::KeyName(static_cast<engine::Key>(code));
}

}  // namespace

// Writes one complete line per event, newline included, so lines can be appended one after
// another. The subtraction turns the run's frame number into the script's own count: frame 75 with
// a frameOrigin of 60 becomes "at 15".
void AppendEventLine(fmt::memory_buffer& out, const RecordedEvent& e, long long frameOrigin) {
    using Kind = RecordedEvent::Kind;
    auto to = std::back_inserter(out);
    fmt::format_to(to, "at {} ", e.frame - frameOrigin);
    // Floats and doubles print in their shortest exact form, so a replay reads back the very
    // positions and frame lengths the run had.
    switch (e.kind) {
        case Kind::Down:
            fmt::format_to(to, "down {} {} pointer={}\n", e.x, e.y, e.code);
            return;
        case Kind::Move:
            fmt::format_to(to, "move {} {} pointer={}\n", e.x, e.y, e.code);
            return;
        case Kind::Up:
            fmt::format_to(to, "up {} {} pointer={}\n", e.x, e.y, e.code);
            return;
        case Kind::KeyDown:
            fmt::format_to(to, "key-down {}\n", KeyWord(e.code));
            return;
        case Kind::KeyUp:
            fmt::format_to(to, "key-up {}\n", KeyWord(e.code));
            return;
        case Kind::FocusLost:
            fmt::format_to(to, "focus lost\n");
            return;
        case Kind::FocusGained:
            fmt::format_to(to, "focus gained\n");
            return;
        case Kind::Minimized:
            fmt::format_to(to, "window minimized\n");
            return;
        case Kind::Restored:
            fmt::format_to(to, "window restored\n");
            return;
        // Here x and y hold the canvas size, not a position. A canvas of 1080 by 2400 gives
        // "window 1080x2400", which the parser splits at the x.
        case Kind::Window:
            fmt::format_to(to, "window {}x{}\n", e.x, e.y);
            return;
        case Kind::Tick:
            fmt::format_to(to, "tick {}\n", e.seconds);
            return;
        case Kind::Clock:
            fmt::format_to(to, "clock {}\n", e.nanoseconds);
            return;
    }
}

// The inverse of what SplitWords does inside quotes, so the two must change together. The text a"b
// becomes "a\"b". Line breaks have to be escaped because the parser cuts a script into lines
// before it looks at quotes. An empty text still yields a word, the bare pair of quotes.
std::string ScriptWord(const std::string& text) {
    std::string word = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                word += "\\\"";
                break;
            case '\\':
                word += "\\\\";
                break;
            case '\n':
                word += "\\n";
                break;
            case '\r':
                word += "\\r";
                break;
            case '\t':
                word += "\\t";
                break;
            default:
                word += c;
        }
    }
    return word + "\"";
}

}  // namespace app
