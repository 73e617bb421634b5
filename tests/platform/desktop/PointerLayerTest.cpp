// The desktop pointer layer: the mouse and each touch finger are pointers of their own, SDL's
// made-up duplicates are dropped, and lifted fingers free their pointer for the next one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "platform/desktop/PointerLayer.h"

namespace desktop {
namespace {

using Kind = engine::PointerChange::Kind;

class PointerLayerTest : public ::testing::Test {
  protected:
    static constexpr glm::vec2 kWindow{500, 1000};

    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Feed(e);
    }
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Feed(e);
    }
    void Feed(const SDL_Event& e) {
        layer.Handle(
            e, kWindow, [](glm::vec2 p) { return p; }, input());
    }
    engine::InputSystem& input() { return world.GetSystem<engine::InputSystem>(); }
    // The pointer changes of the next frame, as (kind, pointer id).
    std::vector<std::pair<Kind, int>> Frame() {
        input().EarlyUpdate();
        std::vector<std::pair<Kind, int>> out;
        for (const engine::PointerChange& c : input().frameChanges()) out.emplace_back(c.kind, c.pointerId);
        return out;
    }

    engine::World world;
    PointerLayer layer;
};

TEST_F(PointerLayerTest, TheMouseAndEachFingerAreSeparatePointers) {
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);  // no mouse held: the finger still is not pointer 0
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Finger(SDL_FINGERDOWN, 78, 0.1f, 0.2f);
    using P = std::pair<Kind, int>;
    EXPECT_EQ(Frame(), (std::vector<P>{{Kind::Down, 0}, {Kind::Down, 1}, {Kind::Down, 2}}));
    EXPECT_EQ(input().touches().size(), 3u);
    EXPECT_EQ(input().touches()[2].position, glm::vec2(50, 200)) << "fractions of the window";

    // The first finger lifts; the next finger takes its pointer, the mouse keeps its own.
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    EXPECT_EQ(Frame(), (std::vector<P>{{Kind::Up, 1}}));
    Finger(SDL_FINGERDOWN, 90, 0.3f, 0.3f);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Finger(SDL_FINGERMOTION, 78, 0.2f, 0.2f);
    EXPECT_EQ(Frame(), (std::vector<P>{{Kind::Move, 0}, {Kind::Down, 1}, {Kind::Move, 2}}));
}

TEST_F(PointerLayerTest, MadeUpDuplicatesAndUnknownFingersAreDropped) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a touch
    Mouse(SDL_MOUSEMOTION, 10, 20, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // SDL's touch copy of the mouse
    Finger(SDL_FINGERMOTION, 6, 0.5f, 0.5f);                   // never went down
    Finger(SDL_FINGERUP, 6, 0.5f, 0.5f);
    EXPECT_TRUE(Frame().empty());

    // Focus lost: the layer forgets its presses, so the next press is a fresh one.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    input().ReleaseAll();
    layer.Forget();
    Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    EXPECT_EQ(Frame(), (std::vector<std::pair<Kind, int>>{{Kind::Down, 0}}));
}

}  // namespace
}  // namespace desktop
