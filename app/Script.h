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
        Quit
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
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

struct Script {
    std::vector<Command> commands;
};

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
