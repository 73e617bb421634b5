// How a recorded run is written in the script language: one fixed-size event per input change,
// frame length change or clock correction, and the lines that bring a fresh start of the game
// to the recording's first frame.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// What the game received in one frame, small and fixed in size so a battle frame records it
// without allocating.
struct RecordedEvent {
    enum class Kind : uint8_t {
        Down,
        Move,
        Up,
        KeyDown,
        KeyUp,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        Window,  // x, y: the canvas size
        Tick,    // seconds: the length of this frame and the ones after it
        Clock    // nanoseconds: the calendar clock just before this frame
    };
    Kind kind = Kind::Tick;
    int8_t code = 0;            // the pointer index or the key
    long long frame = 0;        // the frame the event arrives in (the first frame is 1)
    float x = 0, y = 0;         // canvas position, or the canvas size
    double seconds = 0;         // Tick
    long long nanoseconds = 0;  // Clock
};

// Appends "at F ..." for the event, with F counted from frameOrigin (the frames already run
// when the script's first line plays).
void AppendEventLine(fmt::memory_buffer& out, const RecordedEvent& event, long long frameOrigin);

// A text value as one script word: quoted, with quotes, backslashes and line breaks escaped.
std::string ScriptWord(const std::string& text);

}  // namespace app
