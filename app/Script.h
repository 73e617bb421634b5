// Automation scripts: the parsed form of a `.rfs` file and its parser. One command per line,
// `#` starts a comment, values with spaces are written in double quotes. The whole file is
// checked before anything runs, so a typo on line 40 never leaves a half-played run behind.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/Input.h"

namespace app {

// What a pointer or expect line points at: an object path suffix (optionally the k-th match)
// or, for pointer lines, a canvas pixel.
struct Target {
    std::string path;  // "UpLvPanel/bornButton"; empty for a point
    int index = -1;    // -1: the first active match; k: the k-th active match
    std::optional<glm::vec2> point;
    std::string Describe() const;
};

enum class Field { Active, Text, Tag, Name, X, Y, Sprite, Fill, Interactable, Count };
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

std::string_view FieldName(Field field);
std::string_view OpText(CompareOp op);

// A comparison's right-hand side, kept as written; numbers are also kept parsed.
struct Expected {
    CompareOp op = CompareOp::Equal;
    std::string text;
    std::optional<double> number;
};

enum class PrefType { Int, Text };

struct Command {
    enum class Kind {
        Wait,    // frames
        Frames,  // frames
        Tap,     // a
        Down,    // a
        Move,    // a, frames
        Up,
        Drag,          // a, b, frames
        Key,           // key
        SetPref,       // name, prefType, value
        Expect,        // a, field, expected
        ExpectPref,    // name, expected
        ExpectRecord,  // name, expected
        ExpectScene,   // name
        Dump,          // name (file)
        Screenshot,    // name (file)
        Quit,
        // The lines a recording is written in (they also serve hand-written scripts).
        KeyDown,      // key
        KeyUp,        // key
        Focus,        // flag: gained
        Window,       // name: "minimized" or "restored", or a.point: the screen's size
        Tick,         // seconds (the frame length from here on), frames
        Clock,        // intValue: the calendar clock in nanoseconds since 1970
        Launch,       // launchArgs
        ResetPrefs,   //
        WaitScene,    // name
        RandomState,  // value
        Device,       // name (the fact), value
    };
    Kind kind = Kind::Quit;
    int line = 0;
    Target a, b;
    int pointer = 0;       // tap, down, move, up, drag: which finger (0 is also the mouse)
    long long frames = 0;  // seconds are turned into 1/60 s frames when parsed
    engine::Key key = engine::Key::Escape;
    std::string name;
    PrefType prefType = PrefType::Int;
    std::string value;
    long long intValue = 0;
    Field field = Field::Active;
    Expected expected;
    bool flag = false;
    double seconds = 0;
    std::vector<std::string> launchArgs;
    // "at F LINE": LINE happens just before frame F (counted from the start, or from the last
    // wait-scene); -1 when the line has no frame.
    long long atFrame = -1;
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

struct Script {
    std::vector<Command> commands;
    // The program options a `launch` line asks for ("--seed", "7", ...), applied before start-up.
    std::vector<std::string> launchArgs;
    // Whether a `clock` line sets the calendar: the run then keeps a clock of its own.
    bool setsClock = false;
    // The device a `device` line describes (field, value), in place of the machine's own.
    std::vector<std::pair<std::string, std::string>> deviceFacts;
};

// The facts a `device` line may set: id, country, brand, model, ram, rom, os, system, appstore.
bool IsDeviceFact(std::string_view field);

// The options a `launch` line may carry: those that decide what a replay plays.
bool IsLaunchOption(std::string_view flag);

constexpr double kScriptFrameRate = 60.0;
// Pointer lines end with an optional "pointer=N", N from 0 to kScriptPointers - 1, as a phone
// tracks ten fingers.
constexpr int kScriptPointers = 10;
constexpr double kDefaultDragSeconds = 0.3;

// Parses a whole script; the first malformed line is reported and nothing is returned.
std::variant<Script, ScriptError> ParseScript(std::string_view source);
// Splits one line into words; quoted words may hold spaces, `\"` and `\\` inside quotes.
// A `#` outside quotes at the start of a word ends the line.
struct Word {
    std::string text;
    bool quoted = false;
};
std::variant<std::vector<Word>, std::string> SplitWords(std::string_view line);

}  // namespace app
