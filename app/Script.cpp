// Parser of automation scripts: words, targets, numbers and comparisons, checked line by line.
#include "app/Script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

#include "app/Options.h"

namespace app {

// Gives the target back in the script's own notation: "10 20" for a point, "list/item@3" for an
// indexed path. A point takes precedence over the path, and a negative index means that none was
// given.
std::string Target::Describe() const {
    if (point) return fmt::format("{} {}", point->x, point->y);
    return index >= 0 ? fmt::format("{}@{}", path, index) : path;
}

// These are the script's own words for the fields as well as the text of error messages, since
// ParseField compares against them. Renaming one changes the script language.
std::string_view FieldName(Field field) {
    switch (field) {
        case Field::Active:
            return "active";
        case Field::Text:
            return "text";
        case Field::Tag:
            return "tag";
        case Field::Name:
            return "name";
        case Field::X:
            return "x";
        case Field::Y:
            return "y";
        case Field::Sprite:
            return "sprite";
        case Field::Fill:
            return "fill";
        case Field::Interactable:
            return "interactable";
        case Field::Count:
            return "count";
    }
    return "?";
}

// Used for error messages. ParseOp keeps its own table of the same signs, so a new operator has to
// be added to both.
std::string_view OpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Contains:
            return "contains";
    }
    return "?";
}

namespace {

// Inside quotes: \" and \\ stand for themselves, \n \r \t for the control characters (a
// recorded text value may hold line breaks). Any other backslash is kept as written.
char Unescape(char next, size_t& i) {
    switch (next) {
        case '"':
        case '\\':
            ++i;
            return next;
        case 'n':
            ++i;
            return '\n';
        case 'r':
            ++i;
            return '\r';
        case 't':
            ++i;
            return '\t';
        default:
            // i is not moved here, so the caller reads the next character as ordinary text: \d
            // gives a backslash and then d.
            return '\\';
    }
}

}  // namespace

// Returns the words of a line, or the reason why it cannot be split. A blank line or a pure
// comment gives an empty list, not an error. A carriage return counts as a space, so files with
// Windows line ends read the same.
std::variant<std::vector<Word>, std::string> SplitWords(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Only a # at the start of a word opens a comment; in a#b it is part of the word.
        if (c == '#') break;
        Word word;
        if (c == '"') {
            // The flag outlives the quotes because later steps depend on it: a quoted word is
            // never taken for a verb, an operator, a coordinate, a pointer= argument or a path
            // with an @ index. It also lets "" stand as an empty word.
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // i already points past the backslash. An escaped quote is consumed here and so
                // does not end the word; a backslash that ends the line stays as it is, and the
                // word is then reported as unterminated.
                if (q == '\\' && i < line.size()) q = Unescape(line[i], i);
                word.text += q;
            }
            if (!closed) return std::string("unterminated quote");
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                return std::string("a closing quote must end the word");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"') return std::string("a quote may only start a word");
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// Thrown by the reading functions below and caught in ParseScript, which adds the line number.
// Callers of the parser get a ScriptError and never see this type.
struct ParseFailure {
    std::string reason;
};

// A day of game time is far beyond any script; larger numbers are typing mistakes, and would
// overflow the frame count.
constexpr double kMaxSeconds = 24 * 3600;
// Comes to 5184000. It bounds the counts read by Count, including the F of "at F".
constexpr long long kMaxFrames = 24 * 3600 * 60;
// Also the largest width or height a window line may give.
constexpr double kMaxCoordinate = 100000;
constexpr std::string_view kPointerPrefix = "pointer=";

// The whole text must be a finite number. The end pointer rejects trailing characters as in "5px",
// and isfinite rejects "inf", "nan" and overflows such as "1e999". Exponents are accepted.
// ReadTarget relies on the empty result to tell a point from an object path.
std::optional<double> ToNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> ToInteger(const std::string& text) {
    long long v = 0;
    const char* first = text.data();
    // from_chars does not accept a leading plus sign, so it is stepped over. Fractions such as
    // "1.5" fail because parsing stops before the end of the text, and values too large for a long
    // long fail through ec.
    if (!text.empty() && text[0] == '+') ++first;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Reads the words of one line from left to right, failing with a reason that names what is
// missing or wrong.
class LineReader {
  public:
    LineReader(const std::vector<Word>& words, std::string command)
        : words_(words), command_(std::move(command)) {}

    bool HasMore() const { return next_ < words_.size(); }
    size_t remaining() const { return words_.size() - next_; }

    // Every read of a required word ends up here. The argument describes all that is still missing
    // from the line, so a line cut short names every part it lacks. The reference points into the
    // caller's word list and is valid as long as that list is unchanged.
    const Word& Next(const char* what) {
        if (!HasMore()) throw ParseFailure{fmt::format("{} needs {}", command_, what)};
        return words_[next_++];
    }
    std::string Text(const char* what) { return Next(what).text; }

    double Seconds(const char* what) {
        const Word& w = Next(what);
        auto v = ToNumber(w.text);
        if (!v || *v < 0 || *v > kMaxSeconds)
            throw ParseFailure{
                fmt::format("bad number '{}': {} must be seconds from 0 to {}", w.text, what, kMaxSeconds)};
        return *v;
    }
    long long Count(const char* what) {
        const Word& w = Next(what);
        auto v = ToInteger(w.text);
        if (!v || *v < 0 || *v > kMaxFrames)
            throw ParseFailure{fmt::format("bad number '{}': {} must be a whole number from 0 to {}", w.text,
                                           what, kMaxFrames)};
        return *v;
    }
    // Takes a word already read instead of fetching one, because ReadTarget must look at the first
    // word before it knows whether it is a coordinate.
    double Coordinate(const Word& w) {
        auto v = ToNumber(w.text);
        if (!v || std::fabs(*v) > kMaxCoordinate)
            throw ParseFailure{
                fmt::format("bad number '{}': a canvas coordinate lies within ±{}", w.text, kMaxCoordinate)};
        return *v;
    }

    // "X Y" (two numbers) or an object path, optionally "@k".
    Target ReadTarget(const char* what, bool allowPoint) {
        const Word& first = Next(what);
        // An unquoted number starts a point, so an object whose path is just "12" has to be
        // written in quotes.
        if (!first.quoted && ToNumber(first.text)) {
            if (!allowPoint) throw ParseFailure{fmt::format("'{}' is not an object path", first.text)};
            // The second word is checked before it is consumed, so "tap 10" is reported as an
            // incomplete point.
            if (!HasMore() || words_[next_].quoted || !ToNumber(words_[next_].text))
                throw ParseFailure{
                    fmt::format("bad target '{}': a point is X Y in canvas pixels", first.text)};
            Target t;
            const double x = Coordinate(first);
            const double y = Coordinate(words_[next_++]);
            t.point = glm::vec2(static_cast<float>(x), static_cast<float>(y));
            return t;
        }
        return ParsePath(first);
    }

    bool NextIsNumber() const { return HasMore() && !words_[next_].quoted && ToNumber(words_[next_].text); }

    // An optional trailing "pointer=N".
    bool NextIsPointer() const {
        return HasMore() && !words_[next_].quoted && words_[next_].text.starts_with(kPointerPrefix);
    }
    // Without the argument the pointer is 0 and nothing is consumed. In pointer=2 the prefix is
    // cut off and 2 must be below kScriptPointers.
    int Pointer() {
        if (!NextIsPointer()) return 0;
        const std::string& text = words_[next_++].text;
        auto v = ToInteger(text.substr(kPointerPrefix.size()));
        if (!v || *v < 0 || *v >= kScriptPointers)
            throw ParseFailure{fmt::format("bad pointer '{}': use pointer=N with N from 0 to {}", text,
                                           kScriptPointers - 1)};
        return static_cast<int>(*v);
    }

    // Has to come after all optional parts are read; whatever is left over is then an error
    // instead of being silently ignored.
    void End() {
        if (HasMore())
            throw ParseFailure{fmt::format("unexpected '{}' after {}", words_[next_].text, command_)};
    }

  private:
    static Target ParsePath(const Word& word) {
        Target t;
        t.path = word.text;
        // The last @ separates the index, so "list/item@3" becomes the path list/item with index
        // 3. In a quoted word the @ belongs to the path, which is how a name containing one is
        // written.
        if (auto at = t.path.rfind('@'); at != std::string::npos && !word.quoted) {
            auto k = ToInteger(t.path.substr(at + 1));
            if (!k || *k < 0 || *k > 1000000)
                throw ParseFailure{fmt::format("bad index in '{}': @k needs k >= 0", word.text)};
            t.index = static_cast<int>(*k);
            t.path.resize(at);
        }
        // Checked after the index is cut off, so a bare "@3" is caught as an empty path. Empty
        // parts, as in "a//b" or "/a", are refused as well.
        if (t.path.empty() || t.path.front() == '/' || t.path.back() == '/' ||
            t.path.find("//") != std::string::npos)
            throw ParseFailure{fmt::format("bad object path '{}'", word.text)};
        return t;
    }

    // Only a reference: the list must outlive the reader and must not change while the reader is
    // in use.
    const std::vector<Word>& words_;
    std::string command_;
    // Starts at 1 because word 0 is the command itself.
    size_t next_ = 1;
};

long long SecondsToFrames(double seconds) {
    // Rounds to the nearest whole frame, so a positive time shorter than half a frame becomes 0
    // frames. Seconds has already limited the value, which keeps the product far inside the range
    // of a long long.
    return std::llround(seconds * kScriptFrameRate);
}

std::optional<CompareOp> ParseOp(const std::string& text) {
    static const std::map<std::string, CompareOp> kOps = {
        {"==", CompareOp::Equal},         {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual},     {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
        {"contains", CompareOp::Contains}};
    auto it = kOps.find(text);
    if (it == kOps.end()) return std::nullopt;
    return it->second;
}

bool IsOrdering(CompareOp op) {
    return op == CompareOp::Less || op == CompareOp::LessEqual || op == CompareOp::Greater ||
           op == CompareOp::GreaterEqual;
}

// OP VALUE, where ordering needs a number.
Expected ReadComparison(LineReader& r) {
    const Word& opWord = r.Next("an operator and a value");
    auto op = ParseOp(opWord.text);
    if (!op || opWord.quoted)
        throw ParseFailure{
            fmt::format("bad operator '{}': use ==, !=, <, <=, >, >= or contains", opWord.text)};
    Expected e;
    e.op = *op;
    const Word& value = r.Next("a value to compare with");
    e.text = value.text;
    // Filled whenever the value reads as a number, quoted or not, and kept beside the text.
    // Whether a number is required depends on the operator and, for expect, on the field.
    e.number = ToNumber(value.text);
    if (IsOrdering(e.op) && !e.number)
        throw ParseFailure{fmt::format("bad number '{}': {} compares numbers", value.text, OpText(e.op))};
    // The comparison ends the line, so a value with spaces must be quoted. Callers need not call
    // End again.
    r.End();
    return e;
}

std::optional<Field> ParseField(const std::string& text) {
    // A new field has to be added to this list and to FieldName, or scripts cannot name it.
    for (Field f : {Field::Active, Field::Text, Field::Tag, Field::Name, Field::X, Field::Y, Field::Sprite,
                    Field::Fill, Field::Interactable, Field::Count})
        if (FieldName(f) == text) return f;
    return std::nullopt;
}

// Each field takes the comparisons that make sense for its values.
void CheckFieldComparison(Field field, const Expected& e) {
    switch (field) {
        case Field::X:
        case Field::Y:
        case Field::Fill:
        case Field::Count:
            // ReadComparison asks for a number only with the ordering operators. This extends the
            // rule to == and !=, so "count == many" is refused when the script is parsed.
            if (!e.number)
                throw ParseFailure{fmt::format("bad number '{}': {} is a number", e.text, FieldName(field))};
            if (e.op == CompareOp::Contains)
                throw ParseFailure{fmt::format("bad operator 'contains': {} is a number", FieldName(field))};
            return;
        case Field::Active:
        case Field::Interactable:
            // The value must be spelled exactly true or false; 1 or True is refused.
            if (e.text != "true" && e.text != "false")
                throw ParseFailure{
                    fmt::format("bad value '{}': {} is true or false", e.text, FieldName(field))};
            if (e.op != CompareOp::Equal && e.op != CompareOp::NotEqual)
                throw ParseFailure{
                    fmt::format("bad operator '{}': {} takes == or !=", OpText(e.op), FieldName(field))};
            return;
        case Field::Text:
        case Field::Tag:
        case Field::Name:
        case Field::Sprite:
            if (IsOrdering(e.op))
                throw ParseFailure{fmt::format("bad operator '{}': {} takes ==, != or contains", OpText(e.op),
                                               FieldName(field))};
            return;
    }
}

using Kind = Command::Kind;

engine::Key ReadKey(LineReader& r) {
    const std::string name = r.Text("a key name (escape, f11, space, left...)");
    auto key = engine::KeyFromName(name);
    if (!key) throw ParseFailure{fmt::format("unknown key '{}': use escape, f11, space, left...", name)};
    return *key;
}

// "WxH": the screen's shape as the canvas sees it, e.g. 1080x2400.
glm::vec2 ReadScreenSize(const std::string& text) {
    const auto x = text.find('x');
    // The test for a missing x has to come first: npos + 1 wraps to 0, and the height would be
    // read from the whole text. A text without an x, or with one side empty as in "1080x", leaves
    // a value unset and fails below.
    auto w = x == std::string::npos ? std::nullopt : ToNumber(text.substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : ToNumber(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxCoordinate || *h > kMaxCoordinate)
        throw ParseFailure{
            fmt::format("bad window '{}': use minimized, restored or a size WxH (e.g. 1080x2400)", text)};
    return {std::strtof(text.substr(0, x).c_str(), nullptr),
            std::strtof(text.substr(x + 1).c_str(), nullptr)};
}

void ReadLaunch(LineReader& r, Command& c) {
    c.launchArgs.clear();
    while (r.HasMore()) {
        const std::string flag = r.Text("options");
        if (!IsLaunchOption(flag))
            throw ParseFailure{
                fmt::format("launch takes --seed, --ads, --lang, --window and --scene, not '{}'", flag)};
        c.launchArgs.push_back(flag);
        c.launchArgs.push_back(r.Text("a value for the option"));
    }
    // ParseOptions skips the first argument, so a program name is put in front. The options it
    // returns are thrown away; the call only checks the values, so that a bad --window or --seed
    // is reported at its script line.
    std::vector<std::string> args{"ringfire"};
    args.insert(args.end(), c.launchArgs.begin(), c.launchArgs.end());
    if (ParseResult parsed = ParseOptions(args); !parsed.ok()) throw ParseFailure{parsed.error};
}

// The lines a recording needs beyond the hand-written ones; false for any other verb.
bool ParseRecordingLine(LineReader& r, const std::string& verb, Command& c) {
    if (verb == "key-down" || verb == "key-up") {
        c.kind = verb == "key-down" ? Kind::KeyDown : Kind::KeyUp;
        c.key = ReadKey(r);
    } else if (verb == "focus") {
        c.kind = Kind::Focus;
        const std::string state = r.Text("lost or gained");
        if (state != "lost" && state != "gained")
            throw ParseFailure{fmt::format("bad focus '{}': use lost or gained", state)};
        c.flag = state == "gained";
    } else if (verb == "window") {
        c.kind = Kind::Window;
        c.name = r.Text("minimized, restored or a size WxH");
        // Only a size fills the point. For the two words the name alone tells what happens.
        if (c.name != "minimized" && c.name != "restored") c.a.point = ReadScreenSize(c.name);
    } else if (verb == "tick") {
        c.kind = Kind::Tick;
        c.seconds = r.Seconds("the frame length in seconds");
        // Seconds allows 0 and up to a whole day, so the narrower range of a frame length is
        // checked here.
        if (c.seconds <= 0 || c.seconds > 1)
            throw ParseFailure{
                fmt::format("bad frame length {}: a frame lasts more than 0 and at most 1 s", c.seconds)};
        c.frames = r.HasMore() ? r.Count("a number of frames") : 0;
    } else if (verb == "clock") {
        c.kind = Kind::Clock;
        const std::string text = r.Text("nanoseconds since 1970");
        // Read as an integer because a double holds whole numbers exactly only up to 2^53, about
        // 9.0e15, while present-day nanosecond counts are near 1.8e18 and would lose their last
        // digits.
        auto v = ToInteger(text);
        if (!v || *v < 0) throw ParseFailure{fmt::format("bad clock '{}': nanoseconds since 1970", text)};
        c.intValue = *v;
    } else if (verb == "launch") {
        c.kind = Kind::Launch;
        ReadLaunch(r, c);
    } else if (verb == "reset-prefs") {
        c.kind = Kind::ResetPrefs;
    } else if (verb == "wait-scene") {
        c.kind = Kind::WaitScene;
        c.name = r.Text("a scene name");
    } else if (verb == "device") {
        c.kind = Kind::Device;
        c.name = r.Text("a fact (id, country, brand, model, ram, rom, os, system or appstore) and a value");
        if (!IsDeviceFact(c.name))
            throw ParseFailure{fmt::format(
                "unknown device fact '{}': use id, country, brand, model, ram, rom, os, system or appstore",
                c.name)};
        c.value = r.Text("a value");
    } else if (verb == "random-state") {
        c.kind = Kind::RandomState;
        c.value = r.Text("the random source's state");
    } else {
        // Nothing has been consumed at this point, and ParseArguments then reports the verb as
        // unknown.
        return false;
    }
    r.End();
    return true;
}

// What may follow "at F": the events of one frame and the frame's timing.
bool HappensAtAFrame(Kind kind) {
    switch (kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::Focus:
        case Kind::Window:
        case Kind::Tick:
        case Kind::Clock:
        case Kind::Quit:
            return true;
        // A new kind is refused after "at" until it is listed above. Waits, taps, drags and checks
        // fall here too.
        default:
            return false;
    }
}

// Fills in the command for one verb. Each branch reads its arguments in the order they are
// written, optional ones last, and each path that succeeds ends in a call to End, either at the
// bottom or in the helper that read the rest of the line.
void ParseArguments(LineReader& r, const std::string& verb, Command& c) {
    if (verb == "wait") {
        c.kind = Kind::Wait;
        c.frames = SecondsToFrames(r.Seconds("a number of seconds"));
    } else if (verb == "frames") {
        c.kind = Kind::Frames;
        c.frames = r.Count("a number of frames");
    } else if (verb == "tap" || verb == "down") {
        c.kind = verb == "tap" ? Kind::Tap : Kind::Down;
        c.a = r.ReadTarget("a target (object path or X Y)", true);
        c.pointer = r.Pointer();
    } else if (verb == "move") {
        c.kind = Kind::Move;
        c.a = r.ReadTarget("a target (object path or X Y)", true);
        // Both trailing parts are optional, so the next word decides: "move 10 20 pointer=1" has
        // no duration and takes 0 frames, while in "move 10 20 0.5 pointer=1" the 0.5 is read as
        // seconds first.
        c.frames = r.HasMore() && !r.NextIsPointer() ? SecondsToFrames(r.Seconds("seconds")) : 0;
        c.pointer = r.Pointer();
    } else if (verb == "up") {
        // The position is optional and must be a point, so "up", "up pointer=1" and "up 10 20
        // pointer=1" are all valid. An object path is not read here and ends as an unexpected
        // word.
        c.kind = Kind::Up;
        // A recording says where the pointer rose: X Y.
        if (r.NextIsNumber()) c.a = r.ReadTarget("a point X Y", true);
        c.pointer = r.Pointer();
    } else if (verb == "drag") {
        c.kind = Kind::Drag;
        c.a = r.ReadTarget("a start and an end target", true);
        c.b = r.ReadTarget("an end target", true);
        const bool seconds = r.HasMore() && !r.NextIsPointer();
        c.frames = SecondsToFrames(seconds ? r.Seconds("seconds") : kDefaultDragSeconds);
        c.pointer = r.Pointer();
    } else if (verb == "key") {
        c.kind = Kind::Key;
        c.name = r.Text("a key name (escape, f11, space)");
        auto key = engine::KeyFromName(c.name);
        if (!key) throw ParseFailure{fmt::format("unknown key '{}': use escape, f11 or space", c.name)};
        c.key = *key;
    } else if (verb == "set-pref") {
        c.kind = Kind::SetPref;
        c.name = r.Text("a key, a type (int or text) and a value");
        std::string type = r.Text("a type (int or text) and a value");
        c.value = r.Text("a value");
        if (type == "int") {
            // The value is checked as a whole number here, so "1.5" or "abc" stops the script
            // before it runs. The text stays in value beside the parsed number.
            auto v = ToInteger(c.value);
            if (!v)
                throw ParseFailure{fmt::format("bad number '{}': an int pref needs a whole number", c.value)};
            c.prefType = PrefType::Int;
            c.intValue = *v;
        } else if (type == "text") {
            c.prefType = PrefType::Text;
        } else {
            throw ParseFailure{fmt::format("bad pref type '{}': use int or text", type)};
        }
    } else if (verb == "expect") {
        c.kind = Kind::Expect;
        // Points are not allowed, because the fields being compared belong to objects.
        c.a = r.ReadTarget("a target, a field, an operator and a value", false);
        std::string field = r.Text("a field, an operator and a value");
        auto f = ParseField(field);
        if (!f)
            throw ParseFailure{fmt::format(
                "unknown field '{}': use active, text, tag, name, x, y, sprite, fill, interactable or count",
                field)};
        c.field = *f;
        c.expected = ReadComparison(r);
        CheckFieldComparison(c.field, c.expected);
        return;
    } else if (verb == "expect-pref" || verb == "expect-record") {
        c.kind = verb == "expect-pref" ? Kind::ExpectPref : Kind::ExpectRecord;
        c.name = r.Text(verb == "expect-pref" ? "a key, an operator and a value"
                                              : "a field, an operator and a value");
        // The name is taken as it stands. Unlike the field of expect, it is not compared with a
        // list, so a misspelt one passes the parser.
        c.expected = ReadComparison(r);
        return;
    } else if (verb == "expect-scene") {
        c.kind = Kind::ExpectScene;
        c.name = r.Text("a scene name");
    } else if (verb == "dump" || verb == "screenshot") {
        c.kind = verb == "dump" ? Kind::Dump : Kind::Screenshot;
        c.name = r.Text("a file name");
    } else if (verb == "quit") {
        c.kind = Kind::Quit;
    } else if (ParseRecordingLine(r, verb, c)) {
        return;
    } else {
        throw ParseFailure{fmt::format("unknown command '{}'", verb)};
    }
    r.End();
}

// One line's words; "at F" in front sets the frame of the line after it.
void ParseLine(std::vector<Word>& words, Command& c) {
    // The list must not be empty; ParseScript skips lines without words before calling this.
    if (words[0].quoted) throw ParseFailure{fmt::format("unknown command '\"{}\"'", words[0].text)};
    if (words[0].text == "at") {
        LineReader at(words, "at");
        c.atFrame = at.Count("a frame and a line");
        if (!at.HasMore()) throw ParseFailure{"at needs a frame and a line"};
        // Removes "at" and its frame, so the rest parses like any other line. The check above
        // guarantees that a third word exists and words[0] stays valid. The at reader must not be
        // used after this, since its list has changed. A second "at" is then an unknown command.
        words.erase(words.begin(), words.begin() + 2);
        if (words[0].quoted) throw ParseFailure{fmt::format("unknown command '\"{}\"'", words[0].text)};
    }
    LineReader reader(words, words[0].text);
    ParseArguments(reader, words[0].text, c);
    // A negative frame means the line had no "at", so the limits below do not apply.
    if (c.atFrame < 0) return;
    if (!HappensAtAFrame(c.kind))
        throw ParseFailure{
            fmt::format("'{}' cannot follow at: only events, tick, clock and quit can", words[0].text)};
    // The test is on frames, so "at 12 move 10 20 0.5" is refused while an explicit 0 passes.
    if (c.kind == Kind::Move && c.frames > 0)
        throw ParseFailure{"a move at a frame happens at once: leave out its seconds"};
}

}  // namespace

// The error text of the device command and the names written by DeviceFacts repeat this list; keep
// the three in step.
bool IsDeviceFact(std::string_view field) {
    for (std::string_view fact :
         {"id", "country", "brand", "model", "ram", "rom", "os", "system", "appstore"})
        if (field == fact) return true;
    return false;
}

// The options a recording writes into its launch line. Others, such as --headless or --record, are
// refused in a script even though the program's command line knows them.
bool IsLaunchOption(std::string_view flag) {
    return flag == "--seed" || flag == "--ads" || flag == "--lang" || flag == "--window" || flag == "--scene";
}

// Parses the whole text before anything runs and stops at the first bad line, so the caller gets
// either a complete script or one error with its line number, counted from 1.
std::variant<Script, ScriptError> ParseScript(std::string_view source) {
    Script script;
    int lineNumber = 0;
    size_t start = 0;
    // The <= lets an empty source, or the empty rest after a final newline, pass as one blank
    // line. The loop still ends, because start is set to one past the end after the last line.
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        auto split = SplitWords(line);
        if (auto* reason = std::get_if<std::string>(&split)) return ScriptError{lineNumber, *reason};
        auto& words = std::get<std::vector<Word>>(split);
        // Blank and comment lines produce no command but have already been counted, so the numbers
        // in errors match the file.
        if (words.empty()) continue;
        Command c;
        c.line = lineNumber;
        try {
            ParseLine(words, c);
            // Both describe the start of the run; they are applied before it.
            if (c.kind == Kind::Launch || c.kind == Kind::Device) {
                // Launch and device lines never enter commands, so they may be mixed and repeated
                // among themselves. Arguments from several launch lines are joined in order.
                if (!script.commands.empty())
                    throw ParseFailure{fmt::format("{} must come before every other line", words[0].text)};
                if (c.kind == Kind::Launch)
                    script.launchArgs.insert(script.launchArgs.end(), c.launchArgs.begin(),
                                             c.launchArgs.end());
                else
                    script.deviceFacts.emplace_back(c.name, c.value);
                continue;
            }
        } catch (const ParseFailure& failure) {
            return ScriptError{lineNumber, failure.reason};
        }
        // One clock line anywhere is enough, and later lines cannot clear the flag.
        script.setsClock = script.setsClock || c.kind == Kind::Clock;
        script.commands.push_back(std::move(c));
        if (end == source.size()) break;
    }
    return script;
}

}  // namespace app
