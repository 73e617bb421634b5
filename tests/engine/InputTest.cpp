// Frame-by-frame input state built from queued pointer and key events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Queues pointer and key events on an InputSystem, ticks the world, and reads the result through
// the static Input calls. Queued events become visible only through a tick, and one tick may leave
// part of the queue for later ones, so the tests count frames as well as final states. MouseFlags
// and RunFrames turn those frames into short strings that can be compared as a sequence. The input
// reference is taken from world, which therefore has to be declared first.
class InputTest : public ::testing::Test {
  protected:
    void Frame() { world.Tick(1.0 / 60); }

    // Mouse flags of one frame as "D" (down), "H" (held), "U" (up), "-" (none).
    static std::string MouseFlags() {
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "D";
        if (Input::GetMouseButton(0)) s += "H";
        if (Input::GetMouseButtonUp(0)) s += "U";
        return s.empty() ? "-" : s;
    }
    // Reads the flags after each tick, since down and up last a single frame and would be missed
    // by looking only at the end.
    std::vector<std::string> RunFrames(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Frame();
            out.push_back(MouseFlags());
        }
        return out;
    }

    World world;
    InputSystem& input = world.GetSystem<InputSystem>();
};

TEST_F(InputTest, PressAndReleaseEachShowInExactlyOneFrame) {
    input.PointerDown(0, {100, 200});
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "queued events wait for the next frame";
    // The press frame counts as held too, hence DH, while the release frame does not, hence a bare
    // U below.
    EXPECT_EQ(RunFrames(2), (std::vector<std::string>{"DH", "H"}));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));
    input.PointerMove(0, {150, 250});
    input.PointerUp(0, {160, 260});
    EXPECT_EQ(RunFrames(2), (std::vector<std::string>{"U", "-"}));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(160, 260, 0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, EventsQueuedTogetherSpreadOverFramesWithoutLosingAny) {
    struct Case {
        const char* what;
        std::vector<char> events;  // d = down, m = move, u = up
        std::vector<std::string> frames;
    };
    // A press and its release never share a frame: the release waits for the next tick, so down,
    // up, down, up takes four frames. Moves need no frame of their own. A release without a press
    // and a second press while held leave no trace in the flags.
    const Case cases[] = {
        {"tap", {'d', 'u'}, {"DH", "U", "-"}},
        {"tap with moves", {'d', 'm', 'm', 'u'}, {"DH", "U", "-"}},
        {"double tap", {'d', 'u', 'd', 'u'}, {"DH", "U", "DH", "U", "-"}},
        {"release without press", {'u'}, {"-"}},
        {"repeated press", {'d', 'd', 'u'}, {"DH", "U", "-"}},
    };
    for (const Case& c : cases) {
        // Each case has its own world, so no held button or queued event carries over; the Input
        // calls report on this world although the fixture's also has an input system.
        World w;
        auto& in = w.GetSystem<InputSystem>();
        float x = 0;
        for (char e : c.events) {
            x += 10;
            if (e == 'd') in.PointerDown(0, {x, 0});
            if (e == 'm') in.PointerMove(0, {x, 0});
            if (e == 'u') in.PointerUp(0, {x, 0});
        }
        std::vector<std::string> frames;
        // Ticks as often as frames are expected; the closing "-" shows that nothing further comes
        // out of the queue.
        for (size_t i = 0; i < c.frames.size(); ++i) {
            w.Tick(1.0 / 60);
            frames.push_back(MouseFlags());
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_FALSE(in.hasPendingEvents()) << c.what;
    }
}

TEST_F(InputTest, MovesBeforeAReleaseBelongToThePressFrame) {
    input.PointerDown(0, {10, 10});
    input.PointerMove(0, {30, 10});
    input.PointerUp(0, {40, 10});
    input.PointerMove(0, {90, 90});  // hover after the release
    Frame();
    // The release at 40 has not been taken yet, so the position stops at the last move before it.
    // The second tick takes the release and the hover together and ends at 90.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 10, 0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(90, 90, 0));
}

TEST_F(InputTest, TouchesReportPhasesAndDeltasPerFrame) {
    // Checks on every use that a single touch is listed, which also shows that an ended touch
    // stays for the frame of its release.
    auto only = [] {
        EXPECT_EQ(Input::touchCount(), 1);
        return Input::GetTouch(0);
    };
    input.PointerDown(3, {100, 100});
    Frame();
    Touch t = only();
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0));
    input.PointerMove(3, {104, 100});
    input.PointerMove(3, {110, 95});
    Frame();
    t = only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // Moves within a frame add up to one delta: from (100, 100) by way of (104, 100) to (110, 95)
    // gives (10, -5).
    EXPECT_EQ(t.deltaPosition, glm::vec2(10, -5));
    Frame();
    EXPECT_EQ(only().phase, TouchPhase::Stationary);
    input.PointerUp(3, {110, 95});
    Frame();
    EXPECT_EQ(only().phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range gives a neutral touch";
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouseAndOthersAreTouchesOnly) {
    input.PointerDown(5, {100, 100});
    Frame();
    input.PointerDown(6, {900, 900});
    input.PointerMove(5, {120, 100});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 6);
    // Finger 6 went down in this frame, but the mouse button belongs to finger 5, whichever id
    // that has, and was already held.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(120, 100, 0));
    input.PointerUp(6, {900, 900});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Lifting the second finger must not release the button while the first is still down.
    EXPECT_TRUE(Input::GetMouseButton(0));
    input.PointerUp(5, {120, 100});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, WithoutMultiTouchASecondFingerIsIgnoredUntilLifted) {
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    input.PointerDown(1, {100, 100});
    Frame();
    input.PointerDown(2, {500, 500});
    // Once its press is ignored, the finger's moves and release must stay out as well, or readers
    // of frameChanges would see changes for a pointer that never went down.
    input.PointerMove(2, {520, 500});
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    for (const PointerChange& c : input.frameChanges()) EXPECT_NE(c.pointerId, 2);
    input.PointerUp(1, {100, 100});
    input.PointerUp(2, {520, 500});
    Frame();
    for (const PointerChange& c : input.frameChanges()) EXPECT_NE(c.pointerId, 2);
    Frame();
    input.PointerDown(2, {300, 300});  // a fresh press after both lifted counts
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, KeysPressInOneFrameAndHoldUntilReleased) {
    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    input.KeyDown(Key::Escape);
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        Frame();
        std::string s = Input::GetKeyDown(Key::Escape) ? "D" : "";
        if (Input::GetKey(Key::Escape)) s += "H";
        if (Input::GetKeyUp(Key::Escape)) s += "U";
        frames.push_back(s.empty() ? "-" : s);
    }
    // Keys are spread over frames as pointer presses are; the last press has no release, so it
    // goes on as H.
    EXPECT_EQ(frames, (std::vector<std::string>{"DH", "U", "DH", "H"}));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    // A press of a key already held (as a script's "key" line does twice) counts again.
    input.KeyDown(Key::Escape);
    Frame();
    // The key was never let go, so this down comes from the repeat alone. A repeated pointer press
    // differs: it gives no second down.
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeldOrAboutToBe) {
    input.PointerDown(0, {10, 10});
    input.KeyDown(Key::Space);
    Frame();
    input.PointerDown(7, {50, 50});  // still queued when focus goes
    input.ReleaseAll();
    // Two ticks leave room for a press and its release to show in separate frames; the third,
    // below, lets ended touches drop off the list.
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(input.hasPendingEvents());
}

// Uses TEST without the fixture, because the fixture asks its world for an InputSystem and this
// case needs a world where nobody has.
TEST(InputFacadeTest, ReadsNeutralValuesWithoutAnInputSystem) {
    World world;
    world.Tick(1.0 / 60);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0));
    EXPECT_TRUE(Input::multiTouchEnabled());
}

// Names are matched without regard to case and "enter" is another name for Return, while KeyName
// gives the lower-case form. An unknown name yields nullopt, not a default key.
TEST(KeyNameTest, ScriptNamesMapToKeys) {
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("F11"), Key::F11);
    EXPECT_EQ(KeyFromName("Space"), Key::Space);
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("f12"), Key::F12);
    EXPECT_EQ(KeyFromName("f13"), std::nullopt);
    EXPECT_EQ(KeyName(Key::F11), "f11");
}

}  // namespace
