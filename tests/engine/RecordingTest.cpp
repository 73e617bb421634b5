// Recorded runs: the script lines a recording is written in, and the session recorder, whose
// script must give a fresh world frame for frame the input the recorded one received.
#include <gtest/gtest.h>

#include <vector>

#include "app/Driver.h"
#include "app/RecordingFormat.h"
#include "app/Script.h"
#include "app/SessionRecorder.h"
#include "engine/core/ApplicationState.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"

namespace {

using app::Command;
using Kind = app::Command::Kind;

std::variant<app::Script, app::ScriptError> Parse(const std::string& text) {
    return app::ParseScript(text);
}

// Returns a value, so it cannot use the fatal ASSERT macros, which need a void function. It
// records a failure and hands back an empty script instead; callers therefore assert the number of
// commands before they index them.
app::Script ParseOrFail(const std::string& text) {
    auto result = Parse(text);
    if (auto* error = std::get_if<app::ScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<app::Script>(result);
}

TEST(RecordingLines, ParseIntoTheirCommands) {
    app::Script s = ParseOrFail(
        "at 5 down 1.5 2 pointer=3\n"
        "at 6 up 1 2 pointer=0\n"
        "at 7 key-down left\n"
        "key-up escape\n"
        "at 8 focus lost\n"
        "at 9 window 1080x2400\n"
        "window minimized\n"
        "tick 0.02 3\n"
        "at 10 clock 123\n"
        "reset-prefs\n"
        "wait-scene beingUI\n"
        "random-state \"1 2 3\"\n");
    // One command for each line. An at prefix is folded into the command that follows it and does
    // not count as a command of its own.
    ASSERT_EQ(s.commands.size(), 12u);
    const Command& down = s.commands[0];
    EXPECT_EQ(down.kind, Kind::Down);
    EXPECT_EQ(down.atFrame, 5);
    EXPECT_EQ(down.pointer, 3);
    EXPECT_EQ(*down.a.point, glm::vec2(1.5f, 2));
    EXPECT_EQ(s.commands[1].kind, Kind::Up);
    EXPECT_TRUE(s.commands[1].a.point);
    EXPECT_EQ(s.commands[2].key, engine::Key::LeftArrow);
    EXPECT_EQ(s.commands[3].kind, Kind::KeyUp);
    // The frame of an at line holds for that line alone. This one follows an at 7 line and still
    // has -1, the mark of a command without a frame.
    EXPECT_EQ(s.commands[3].atFrame, -1);
    EXPECT_FALSE(s.commands[4].flag);  // lost
    EXPECT_EQ(*s.commands[5].a.point, glm::vec2(1080, 2400));
    EXPECT_EQ(s.commands[6].name, "minimized");
    // A minimized window has no size, so the state goes into name and the point stays unset.
    EXPECT_FALSE(s.commands[6].a.point);
    EXPECT_EQ(s.commands[7].seconds, 0.02);
    EXPECT_EQ(s.commands[7].frames, 3);
    EXPECT_EQ(s.commands[8].intValue, 123);
    // Set for the script as a whole, so that a runner can know about a clock line without
    // searching the commands.
    EXPECT_TRUE(s.setsClock);
    EXPECT_EQ(s.commands[9].kind, Kind::ResetPrefs);
    EXPECT_EQ(s.commands[10].name, "beingUI");
    EXPECT_EQ(s.commands[11].value, "1 2 3");
}

TEST(RecordingLines, LaunchAndDeviceDescribeTheStart) {
    app::Script s = ParseOrFail(
        "launch --seed 7 --ads none\nlaunch --lang en --window 540x1200\ndevice country \"\"\n"
        "device appstore true\nframes 1\n");
    // Several launch lines add up to one argument list, in the order they were written.
    EXPECT_EQ(s.launchArgs, (std::vector<std::string>{"--seed", "7", "--ads", "none", "--lang", "en",
                                                      "--window", "540x1200"}));
    ASSERT_EQ(s.deviceFacts.size(), 2u);
    // The quoted empty value is kept as a fact of its own and is not taken for a missing one.
    EXPECT_EQ(s.deviceFacts[0], (std::pair<std::string, std::string>{"country", ""}));
    ASSERT_EQ(s.commands.size(), 1u);  // the start lines are not commands
    EXPECT_FALSE(s.setsClock);
}

TEST(RecordingLines, RefuseWhatCannotReplay) {
    // Each reason is a fragment of the message. The last lines of the table also fix the order:
    // launch and device describe the start, so they are refused once a command such as frames has
    // come before them.
    const std::pair<const char*, const char*> cases[] = {
        {"at soon down 1 2", "bad number 'soon'"},
        {"at 3", "at needs a frame and a line"},
        {"at 3 expect a text == b", "cannot follow at"},
        {"at 3 wait 1", "cannot follow at"},
        {"at 3 move 1 2 0.5", "leave out its seconds"},
        {"tick 0 1", "bad frame length"},
        {"tick 2", "bad frame length"},
        {"focus away", "bad focus 'away'"},
        {"window 1080x", "bad window '1080x'"},
        {"window big", "bad window 'big'"},
        {"clock -5", "bad clock '-5'"},
        {"key-down hyper", "unknown key 'hyper'"},
        {"launch --data-dir /tmp", "launch takes --seed, --ads, --lang, --window and --scene"},
        {"launch --telemetry-url http://x/", "launch takes"},
        {"launch --seed many", "--seed needs a whole number"},
        {"launch --ads", "needs a value"},
        {"frames 1\nlaunch --seed 1", "launch must come before every other line"},
        {"frames 1\ndevice country CN", "device must come before every other line"},
        {"device colour red", "unknown device fact 'colour'"},
    };
    for (auto [text, reason] : cases) {
        auto result = Parse(text);
        auto* error = std::get_if<app::ScriptError>(&result);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(error, nullptr) << text;
        EXPECT_NE(error->reason.find(reason), std::string::npos) << text << " gave: " << error->reason;
    }
}

TEST(RecordingLines, TextValuesSurviveTheirQuoting) {
    // The values go through ScriptWord and back through the parser. A script is read line by line,
    // so a raw line break would end the command early; quotes, backslashes and multi-byte text
    // have to come back unchanged too.
    for (const std::string value : {"plain", "", "a \"quoted\" word", "back\\slash",
                                    "two\nlines\r\tand a tab", "{\"goldNum\": 5, \"name\": \"小明\"}"}) {
        app::Script s = ParseOrFail("set-pref key text " + app::ScriptWord(value) + "\n");
        ASSERT_EQ(s.commands.size(), 1u) << value;
        EXPECT_EQ(s.commands[0].value, value);
    }
}

TEST(RecordingLines, AtRunsTheFramesBeforeItsLine) {
    engine::World world;
    app::GameProbe probe;
    std::vector<double> lengths;
    // The driver leaves the stepping of a frame to this callback, which ticks the world, notes the
    // length and returns true to go on.
    app::Driver driver(world, probe, [&](double seconds) {
        world.Tick(seconds);
        lengths.push_back(seconds);
        return true;
    });
    // Frames 1 and 2 run at the default length before the tick line takes effect. Frames 3 and 4
    // then run at 0.02 s, because a tick without a count stays in force, and quit stops the run
    // before the 100 frames begin.
    EXPECT_EQ(driver.Run(ParseOrFail("at 3 tick 0.02\nat 5 quit\nframes 100\n")), app::RunOutcome::Finished);
    EXPECT_EQ(lengths, (std::vector<double>{1.0 / 60, 1.0 / 60, 0.02, 0.02}))
        << "frames 1-4, the 3rd on at 0.02 s";
    // A line whose frame has passed is out of order.
    EXPECT_EQ(driver.Run(ParseOrFail("at 2 down 1 1\n")), app::RunOutcome::Failed);
}

// What the input system applied in one frame, and whether the window had focus.
struct FrameInput {
    std::vector<engine::PointerChange> changes;
    std::vector<int> keysDown, keysUp;
    bool focused = true;
    glm::vec2 canvas{0};
    // The unscaled length, so that the comparison is about the step the world was given and not
    // about its time scale.
    double seconds = 0;

    // Positions and lengths are compared exactly, with no tolerance. The script must therefore
    // write its numbers so that they parse back to the same values.
    bool operator==(const FrameInput& o) const {
        if (changes.size() != o.changes.size()) return false;
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i].kind != o.changes[i].kind || changes[i].pointerId != o.changes[i].pointerId ||
                changes[i].position != o.changes[i].position)
                return false;
        return keysDown == o.keysDown && keysUp == o.keysUp && focused == o.focused && canvas == o.canvas &&
               seconds == o.seconds;
    }
};

FrameInput Observe(engine::World& world) {
    FrameInput f;
    auto& input = world.GetSystem<engine::InputSystem>();
    f.changes = input.frameChanges();
    // Goes through every key in ascending order, so two frames with the same keys give equal lists
    // whatever order the presses came in.
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        if (input.GetKeyDown(static_cast<engine::Key>(k))) f.keysDown.push_back(k);
        if (input.GetKeyUp(static_cast<engine::Key>(k))) f.keysUp.push_back(k);
    }
    f.focused = world.GetSystem<engine::ApplicationState>().focused();
    f.canvas = engine::Canvas::referenceSize();
    f.seconds = world.time().unscaledDeltaTime;
    return f;
}

class SessionRecorderTest : public ::testing::Test {
  protected:
    // The canvas aspect is static and shared by all worlds. The hand-played run changes it, which
    // would carry over into the next test.
    void TearDown() override { engine::Canvas::SetScreenAspect(1920.0f / 1080.0f); }

    // A run with two fingers, held keys, a focus loss, a window reshape and uneven frames.
    std::vector<FrameInput> PlayByHand(engine::World& world) {
        auto& input = world.GetSystem<engine::InputSystem>();
        auto& app = world.GetSystem<engine::ApplicationState>();
        std::vector<FrameInput> seen;
        for (int frame = 1; frame <= 40; ++frame) {
            // Input is queued before the tick, so the loop's number is the frame that receives it,
            // the same number the script writes after at.
            if (frame == 3) input.PointerDown(0, {100.25f, 200.5f});
            if (frame > 3 && frame < 20) input.PointerMove(0, {100.25f + frame * 3.1f, 200.5f});
            if (frame == 5) input.PointerDown(1, {700, 900});
            if (frame == 6) {  // a press and a release queued together arrive a frame apart
                input.KeyDown(engine::Key::A);
                input.KeyUp(engine::Key::A);
            }
            if (frame == 12) input.PointerUp(1, {710, 905});
            // Finger 0 gets no PointerUp in this run. ReleaseAll is what lifts it, while its moves
            // go on until frame 19.
            if (frame == 15) {
                app.SetFocused(false);
                input.ReleaseAll();
            }
            if (frame == 18) app.SetFocused(true);
            // The aspect is height over width, which is why the script is expected to say
            // 1080x2400.
            if (frame == 25) engine::Canvas::SetScreenAspect(2400.0f / 1080.0f);
            // Frames 7, 14, 21, 28 and 35 are longer, so the script has to switch the length and
            // then switch it back.
            world.Tick(frame % 7 == 0 ? 0.021 : 1.0 / 60);
            seen.push_back(Observe(world));
        }
        return seen;
    }
};

TEST_F(SessionRecorderTest, ItsScriptGivesAFreshWorldTheSameInputFrameByFrame) {
    fmt::memory_buffer script;
    std::vector<FrameInput> played;
    {
        engine::World world;
        auto& recorder = world.GetSystem<app::SessionRecorder>();
        // Started before the first tick, so that the script can begin with the run itself.
        recorder.Start(app::RecorderSetup{"test", {}, {}, "home"});
        played = PlayByHand(world);
        // 120 seconds is far more than 40 frames take, so this asks for the whole run.
        recorder.AppendRecent(script, 120);
    }
    // The run ended with the reshaped window. The replay has to begin with the aspect the recorded
    // run began with, or its first 24 frames would differ.
    engine::Canvas::SetScreenAspect(1920.0f / 1080.0f);
    const std::string text = fmt::to_string(script);
    EXPECT_NE(text.find("at 5 down 700 900 pointer=1"), std::string::npos) << text;
    EXPECT_NE(text.find("at 7 tick 0.021"), std::string::npos) << text;
    EXPECT_NE(text.find("at 25 window 1080x2400"), std::string::npos) << text;

    engine::World replay;
    std::vector<FrameInput> replayed;
    app::GameProbe probe;
    app::Driver driver(replay, probe, [&](double seconds) {
        replay.Tick(seconds);
        replayed.push_back(Observe(replay));
        return true;
    });
    ASSERT_EQ(driver.Run(ParseOrFail(text)), app::RunOutcome::Finished);
    // Fatal, since the loop below indexes both lists by the same number.
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) EXPECT_TRUE(played[i] == replayed[i]) << "frame " << i + 1;
}

TEST_F(SessionRecorderTest, AFullRingDropsTheOldestEventsAndSaysSo) {
    engine::World world;
    auto& recorder = world.GetSystem<app::SessionRecorder>();
    // The last value is the size of the ring: 16 events.
    recorder.Start(app::RecorderSetup{"test", {}, {}, "home", 16});
    auto& input = world.GetSystem<engine::InputSystem>();
    input.PointerDown(0, {0, 0});
    for (int frame = 1; frame <= 40; ++frame) {
        input.PointerMove(0, {static_cast<float>(frame), 0});
        world.Tick(1.0 / 60);
    }
    std::vector<app::RecordedEvent> events;
    uint64_t lost = 0;
    // The result counts what was recorded since event 0, including what the ring has let go. Of
    // the 41 events the last 16 remain, the moves of frames 25 to 40, and 25 are lost: the press
    // and the moves of frames 1 to 24.
    EXPECT_EQ(recorder.CopySince(0, events, &lost), 41u);  // the press and forty moves
    EXPECT_EQ(lost, 25u);
    ASSERT_EQ(events.size(), 16u);
    EXPECT_EQ(events.back().x, 40);

    fmt::memory_buffer script;
    recorder.AppendRecent(script, 120);
    const std::string text = fmt::to_string(script);
    EXPECT_NE(text.find("the start of this stretch was dropped"), std::string::npos);
    // The move of frame 24 is the newest one dropped, so this tests the very edge of the ring.
    EXPECT_EQ(text.find("move 24 0"), std::string::npos) << "dropped";
    EXPECT_NE(text.find("at 40 move 40 0 pointer=0"), std::string::npos) << text;
    // An at 40 line runs the 39 frames before it, and one more frame then lets the world receive
    // the last move.
    EXPECT_NE(text.find("frames 1\n"), std::string::npos) << "the run ends at frame 40";
}

// A script must start where a fresh start can take it: the run's start, or an arrival on the
// home screen, with the random source as it was there.
TEST_F(SessionRecorderTest, AScriptOfTheLastSecondsStartsAtTheHomeArrivalBeforeThem) {
    // The recorded world and the replay both need these scenes, with home loading first; otherwise
    // the wait-scene line of the script would have nothing to wait for.
    auto scenes = [](engine::World& world) {
        world.RegisterScene("home", 0, [](engine::World&) {});
        world.RegisterScene("away", 1, [](engine::World&) {});
        world.LoadScene("home");
    };
    engine::World world;
    scenes(world);
    auto& recorder = world.GetSystem<app::SessionRecorder>();
    recorder.Start(app::RecorderSetup{"test", {}, {}, "home"});
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60);
    };
    // A requested scene is reached at the end of the next frame: home at frame 1, away at frame 61
    // and home again at frame 121. The press falls in frame 1 + 720 = 721.
    run(60);
    world.LoadScene("away");
    run(60);
    world.LoadScene("home");
    run(600);
    world.GetSystem<engine::InputSystem>().PointerDown(0, {5, 5});
    run(1);

    auto script = [&](auto append) {
        fmt::memory_buffer out;
        append(out);
        return fmt::to_string(out);
    };
    // Five seconds are 300 frames, and no arrival at home lies within them. The script therefore
    // reaches further back, to the arrival at the end of frame 121, and counts its frames from
    // there: 721 - 121 = 600.
    const std::string recent = script([&](auto& out) { recorder.AppendRecent(out, 5); });
    EXPECT_NE(recent.find("wait-scene \"home\"\nrandom-state \""), std::string::npos) << recent;
    // The press came 600 frames after the second arrival on the home screen (the end of frame 121).
    EXPECT_NE(recent.find("at 600 down 5 5 pointer=0"), std::string::npos) << recent;
    // 1000 seconds reach past the start of the run, which needs no scene to wait for, so the press
    // keeps its own frame number.
    const std::string whole = script([&](auto& out) { recorder.AppendRecent(out, 1000); });
    EXPECT_EQ(whole.find("wait-scene"), std::string::npos) << "the run's start: " << whole;
    EXPECT_NE(whole.find("at 721 down 5 5 pointer=0"), std::string::npos) << whole;
    // The last trip away from home began at the first arrival.
    const std::string outing = script([&](auto& out) { recorder.AppendLastOuting(out); });
    EXPECT_NE(outing.find("wait-scene"), std::string::npos);
    EXPECT_NE(outing.find("at 720 down 5 5 pointer=0"), std::string::npos) << outing;

    // A fresh start takes the script to the same frame of the home screen.
    engine::World replay;
    scenes(replay);
    app::GameProbe probe;
    // Stays at -1 if the press never arrives, which cannot be mistaken for a frame number.
    long long pressedAt = -1;
    app::Driver driver(replay, probe, [&](double seconds) {
        replay.Tick(seconds);
        // True only in the frame of the press itself, so the number noted is the first frame that
        // saw it; pointer 0 counts as the first mouse button.
        if (replay.GetSystem<engine::InputSystem>().GetMouseButtonDown(0))
            pressedAt = replay.time().frameCount;
        return true;
    });
    ASSERT_EQ(driver.Run(ParseOrFail(recent)), app::RunOutcome::Finished);
    EXPECT_EQ(pressedAt, 601) << "home at the end of frame 1, then the press 600 frames later";
}

}  // namespace
