// The automation script parser: malformed lines are refused with their line and a reason
// that names the fault, well-formed lines become the commands the driver carries out.
#include <gtest/gtest.h>

#include <vector>

#include "app/Script.h"

namespace {

using app::Command;
using app::CompareOp;
using app::Field;
using Kind = app::Command::Kind;

// One bad line and a piece of the message it must produce. The piece is matched as a substring, so
// the rest of the wording may change freely.
struct MalformedCase {
    const char* line;
    const char* reasonPart;
};

TEST(ScriptParser, RefusesMalformedLinesNamingTheFault) {
    // Several rows fix how words are grouped. In "drag 1 2 3" the first two numbers form the start
    // point, which leaves 3 alone as a bad end target. In "move a pointer=1 0.2" the duration is
    // refused because the pointer word must come last. Quoting a command or an operator turns it
    // into plain text, so "tap" and "==" in quotes are not recognised.
    const MalformedCase cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"\"tap\" demoButton", "unknown command"},
        {"wait", "wait needs a number of seconds"},
        {"wait soon", "bad number 'soon'"},
        {"wait -1", "bad number '-1'"},
        {"wait nan", "bad number 'nan'"},
        {"wait 1e30", "bad number '1e30'"},  // would overflow the frame count
        {"drag a b 1e30", "bad number '1e30'"},
        {"frames 9223372036854775807", "bad number '9223372036854775807'"},
        {"tap 1e300 5", "bad number '1e300'"},
        {"move 5 -1e39", "bad number '-1e39'"},
        {"set-pref gold int 9223372036854775808", "bad number '9223372036854775808'"},
        {"frames 2.5", "bad number '2.5'"},
        {"frames", "frames needs"},
        {"tap", "tap needs a target"},
        {"tap 100", "bad target '100'"},
        {"tap a b", "unexpected 'b'"},
        {"tap Panel/", "bad object path"},
        {"tap Panel//x", "bad object path"},
        {"tap button@x", "bad index"},
        {"tap button@-1", "bad index"},
        {"move", "move needs"},
        {"move a later", "bad number 'later'"},
        {"drag a", "drag needs an end target"},
        {"drag 1 2 3", "bad target '3'"},
        {"up now", "unexpected 'now'"},
        {"up pointer=10", "bad pointer 'pointer=10'"},
        {"tap a pointer=-1", "bad pointer"},
        {"down 5 5 pointer=one", "bad pointer"},
        {"move a 0.2 pointer=1 pointer=2", "unexpected 'pointer=2'"},
        {"move a pointer=1 0.2", "unexpected '0.2'"},
        {"key", "key needs"},
        {"key hyper", "unknown key 'hyper'"},
        {"set-pref gold", "set-pref needs a type"},
        {"set-pref gold int", "set-pref needs a value"},
        {"set-pref gold float 1.5", "bad pref type 'float'"},
        {"set-pref gold int many", "bad number 'many'"},
        {"set-pref gold int 1.5", "bad number '1.5'"},
        {"expect a", "expect needs a field"},
        {"expect a colour == red", "unknown field 'colour'"},
        {"expect a text", "needs an operator"},
        {"expect a text =", "bad operator '='"},
        {"expect a text ~= x", "bad operator '~='"},
        {"expect a text \"==\" x", "bad operator"},
        {"expect a text ==", "needs a value"},
        {"expect a text == x y", "unexpected 'y'"},
        {"expect a text < 3", "bad operator '<': text takes"},
        {"expect a x == left", "bad number 'left': x is a number"},
        {"expect a count contains 1", "bad operator 'contains'"},
        {"expect a active == yes", "bad value 'yes'"},
        {"expect a interactable > true", "bad number 'true'"},
        {"expect 10 20 x == 1", "'10' is not an object path"},
        {"expect-pref gold > lots", "bad number 'lots'"},
        {"expect-record", "expect-record needs a field"},
        {"expect-scene", "expect-scene needs a scene name"},
        {"dump", "dump needs a file name"},
        {"quit now", "unexpected 'now'"},
        {"expect a text == \"open", "unterminated quote"},
        {"expect a text == \"ab\"c", "closing quote must end the word"},
        {"expect a text == ab\"c\"", "quote may only start a word"},
    };
    for (const MalformedCase& c : cases) {
        // A comment, a blank line and a valid command come first, which puts the bad line at
        // number 4. A parser that skipped comments or blanks without counting them would report a
        // smaller number.
        std::string source = std::string("# a comment line\n\nwait 1\n") + c.line + "\nquit\n";
        auto result = app::ParseScript(source);
        auto* error = std::get_if<app::ScriptError>(&result);
        // The pointer is dereferenced next, so a line that parses by mistake ends the whole test
        // here and the later rows do not run.
        ASSERT_NE(error, nullptr) << c.line;
        EXPECT_EQ(error->line, 4) << c.line;
        EXPECT_NE(error->reason.find(c.reasonPart), std::string::npos)
            << c.line << " gave: " << error->reason;
    }
}

TEST(ScriptParser, ReportsOnlyTheFirstMalformedLine) {
    auto result = app::ParseScript("tap a\nwait x\njump\n");
    auto* error = std::get_if<app::ScriptError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, 2);
}

// Parses a script of one line and returns its command. On a parse error it records a failure and
// hands back a default Command, so the caller's checks still run without touching a missing
// result.
Command ParseOne(const std::string& line) {
    auto result = app::ParseScript(line);
    if (auto* error = std::get_if<app::ScriptError>(&result)) {
        ADD_FAILURE() << line << ": " << error->reason;
        return {};
    }
    auto& commands = std::get<app::Script>(result).commands;
    EXPECT_EQ(commands.size(), 1u) << line;
    // The command is copied out here because commands refers into result, which ends with this
    // function. The empty check is needed since the size test above does not stop the function.
    return commands.empty() ? Command{} : commands.front();
}

TEST(ScriptParser, TurnsSecondsIntoSixtiethFrames) {
    // Seconds are multiplied by 60 and rounded to the nearest frame: 0.025 s is 1.5 and becomes 2,
    // while 0.008 s is 0.48 and becomes 0. The frames command takes its number unchanged. Without
    // a duration, move takes 0 frames and drag 18. In "drag 1 2 3 4 0.1" four numbers make the two
    // points and the fifth is the time, 6 frames.
    const std::pair<const char*, long long> cases[] = {
        {"wait 1", 60},    {"wait 0", 0},      {"wait 0.5", 30},        {"wait 0.025", 2},
        {"wait 0.008", 0}, {"frames 7", 7},    {"move a 0.25", 15},     {"move a", 0},
        {"drag a b", 18},  {"drag a b 1", 60}, {"drag 1 2 3 4 0.1", 6},
    };
    for (auto [line, frames] : cases) EXPECT_EQ(ParseOne(line).frames, frames) << line;
}

TEST(ScriptParser, ReadsTargetsAsPathsIndexesOrPoints) {
    Command tap = ParseOne("tap UpLvPanel/bornButton");
    EXPECT_EQ(tap.kind, Kind::Tap);
    EXPECT_EQ(tap.a.path, "UpLvPanel/bornButton");
    // An index of -1 means none was written. It cannot be mistaken for a real one, because
    // "button@-1" is refused as a bad index.
    EXPECT_EQ(tap.a.index, -1);
    EXPECT_FALSE(tap.a.point);

    Command indexed = ParseOne("down grids@11");
    EXPECT_EQ(indexed.a.path, "grids");
    EXPECT_EQ(indexed.a.index, 11);

    // With a numeric target the first two numbers are the point and the third is the duration, so
    // 2 seconds gives 120 frames. Coordinates may be negative or fractional.
    Command point = ParseOne("move 540.5 -20 2");
    // Asserted, not just expected, because the optional is dereferenced on the next line.
    ASSERT_TRUE(point.a.point);
    EXPECT_EQ(*point.a.point, glm::vec2(540.5f, -20.0f));
    EXPECT_EQ(point.frames, 120);

    // Each end of a drag is read by its own form, so a path may be paired with a point.
    Command mixed = ParseOne("drag friendGrids0 100 200");
    EXPECT_EQ(mixed.a.path, "friendGrids0");
    ASSERT_TRUE(mixed.b.point);
    EXPECT_EQ(*mixed.b.point, glm::vec2(100, 200));

    // A quoted word is always a path, even when it looks like a number or holds a space.
    Command quoted = ParseOne("tap \"Panel/my button@2\"");
    EXPECT_EQ(quoted.a.path, "Panel/my button@2");
    EXPECT_EQ(quoted.a.index, -1);
}

TEST(ScriptParser, PointerLinesNameTheirFingerLastAndDefaultToTheFirst) {
    // Expected finger and frame count for one line. Checking both shows that the pointer word
    // neither counts as a duration nor upsets the default one.
    struct Case {
        const char* line;
        int pointer;
        long long frames;
    };
    // The numbers 0 and 9 are the accepted ends of the range; the malformed table refuses -1 and
    // 10. With "drag a b pointer=3" the default 18 frames must survive, and with "drag a b 1
    // pointer=3" the 1 is still read as a second.
    for (const Case& c : std::vector<Case>{{"tap AllDestroy", 0, 0},
                                           {"tap AllDestroy pointer=1", 1, 0},
                                           {"down 540 300 pointer=9", 9, 0},
                                           {"move joystick 0.2 pointer=0", 0, 12},
                                           {"move joystick pointer=2", 2, 0},
                                           {"up pointer=1", 1, 0},
                                           {"drag a b pointer=3", 3, 18},
                                           {"drag a b 1 pointer=3", 3, 60}}) {
        const Command command = ParseOne(c.line);
        EXPECT_EQ(command.pointer, c.pointer) << c.line;
        EXPECT_EQ(command.frames, c.frames) << c.line;
    }
    // A quoted word is a path, never a pointer.
    EXPECT_EQ(ParseOne("tap \"pointer=1\"").a.path, "pointer=1");
}

TEST(ScriptParser, ReadsExpectationsWithQuotedValuesAndComments) {
    // The quotes keep the space inside the value, and the # after them starts a comment that must
    // not reach it. The non-ASCII text has to come through unchanged.
    Command text = ParseOne("expect Panel/title text == \"开始 游戏\"  # the title");
    EXPECT_EQ(text.kind, Kind::Expect);
    EXPECT_EQ(text.field, Field::Text);
    EXPECT_EQ(text.expected.op, CompareOp::Equal);
    EXPECT_EQ(text.expected.text, "开始 游戏");
    // Text is compared as text, so the numeric side of the expectation stays empty.
    EXPECT_FALSE(text.expected.number);

    // In the raw literal the parser sees the backslashes themselves: an escaped quote yields a
    // quote and a doubled backslash yields one.
    Command escaped = ParseOne(R"(expect a text contains "say \"hi\" \\o/")");
    EXPECT_EQ(escaped.expected.op, CompareOp::Contains);
    EXPECT_EQ(escaped.expected.text, R"(say "hi" \o/)");

    // Inside quotes a # is an ordinary character and does not start a comment.
    Command hashInQuotes = ParseOne("expect a text == \"#1\"");
    EXPECT_EQ(hashInQuotes.expected.text, "#1");

    // The fields here are numeric ones, so the loop also checks that the value was converted to a
    // number and not just kept as text.
    const std::pair<const char*, CompareOp> ops[] = {
        {"expect a count != 1", CompareOp::NotEqual},     {"expect a x < 1", CompareOp::Less},
        {"expect a y <= 1", CompareOp::LessEqual},        {"expect a fill > 0.5", CompareOp::Greater},
        {"expect a count >= 1", CompareOp::GreaterEqual},
    };
    for (auto [line, op] : ops) {
        Command c = ParseOne(line);
        EXPECT_EQ(c.expected.op, op) << line;
        EXPECT_TRUE(c.expected.number) << line;
    }

    Command pref = ParseOne("expect-pref headInforRead >= 2");
    EXPECT_EQ(pref.kind, Kind::ExpectPref);
    EXPECT_EQ(pref.name, "headInforRead");
    EXPECT_EQ(*pref.expected.number, 2.0);

    // The dotted name is stored whole; the parser does not split it into steps.
    Command record = ParseOne("expect-record heroes.0.level == 3");
    EXPECT_EQ(record.kind, Kind::ExpectRecord);
    EXPECT_EQ(record.name, "heroes.0.level");
}

TEST(ScriptParser, ReadsTheRemainingCommands) {
    EXPECT_EQ(ParseOne("up").kind, Kind::Up);
    EXPECT_EQ(ParseOne("quit").kind, Kind::Quit);
    EXPECT_EQ(ParseOne("key escape").key, engine::Key::Escape);
    EXPECT_EQ(ParseOne("key F11").key, engine::Key::F11);
    EXPECT_EQ(ParseOne("key space").key, engine::Key::Space);

    // The type word decides which member receives the value: int fills intValue and may be
    // negative, text fills value.
    Command intPref = ParseOne("set-pref gold int -250");
    EXPECT_EQ(intPref.prefType, app::PrefType::Int);
    EXPECT_EQ(intPref.intValue, -250);
    Command textPref = ParseOne("set-pref name text \"小 明\"");
    EXPECT_EQ(textPref.prefType, app::PrefType::Text);
    EXPECT_EQ(textPref.value, "小 明");

    Command scene = ParseOne("expect-scene main");
    EXPECT_EQ(scene.kind, Kind::ExpectScene);
    EXPECT_EQ(scene.name, "main");
    EXPECT_EQ(ParseOne("dump out/state.json").name, "out/state.json");
    EXPECT_EQ(ParseOne("screenshot shot.png").kind, Kind::Screenshot);
}

TEST(ScriptParser, KeepsLineNumbersAcrossCommentsBlankLinesAndCarriageReturns) {
    auto result = app::ParseScript("# header\r\n\r\n   \r\ntap a\r\n  # indented comment\nwait 1");
    // std::get throws if the result holds an error instead of a script, so a refused input fails
    // the test here.
    auto& commands = std::get<app::Script>(result).commands;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 4);
    // The path must be exactly "a"; a carriage return left on the word would show up here.
    EXPECT_EQ(commands[0].a.path, "a");
    EXPECT_EQ(commands[1].line, 6);
    EXPECT_EQ(commands[1].frames, 60);
}

}  // namespace
