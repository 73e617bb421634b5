// UI shapes joining earlier draws: never before a shape they overlap that was drawn earlier.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/desktop/UiBatchPlan.h"

namespace {

using desktop::UiBatchPlan;

const UiBatchPlan::State kSprites{1, true}, kGlyphs{2, true}, kOpaque{1, false};

TEST(UiBatchPlan, BarsApartShareTwoDrawsAndOverlapsKeepTheirOrder) {
    struct Shape {
        UiBatchPlan::State state;
        glm::vec2 lo, hi;
        size_t draw;
    };
    const Shape frame[] = {
        {kSprites, {100, 100}, {200, 140}, 0},  // a bar
        {kGlyphs, {120, 105}, {180, 135}, 1},   // its number
        {kSprites, {600, 100}, {700, 140}, 0},  // a bar far from the first
        {kGlyphs, {620, 105}, {680, 135}, 1},
        {kSprites, {150, 120}, {250, 160}, 2},  // over the first number: after it
        {kOpaque, {600, 500}, {700, 600}, 3},   // the same texture, not blended: a draw of its own
        {kGlyphs, {-50, -50}, {-10, -10}, 1},   // off the canvas, over nothing drawn since
        {kSprites, {0, 0}, {1080, 1920}, 4},    // over everything
    };
    UiBatchPlan plan;
    plan.Begin({1080, 1920});
    for (const Shape& s : frame)
        EXPECT_EQ(plan.Place(s.state, s.lo, s.hi), s.draw) << s.lo.x << "," << s.lo.y;
    EXPECT_EQ(plan.drawCount(), 5u);
    EXPECT_EQ(plan.stateOf(3), kOpaque);
}

TEST(UiBatchPlan, AShapeNeverDrawsBeforeAnEarlierOneItOverlaps) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(-100, 1200), size(2, 300);
    const UiBatchPlan::State states[] = {kSprites, kGlyphs, kOpaque};
    UiBatchPlan plan;
    plan.Begin({1080, 1920});
    struct Placed {
        glm::vec2 lo, hi;
        size_t draw;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec2 lo{where(random), where(random) * 1.6f};
        const glm::vec2 hi = lo + glm::vec2(size(random), size(random));
        const size_t draw = plan.Place(states[random() % 3], lo, hi);
        for (const Placed& p : placed)
            if (p.lo.x <= hi.x && lo.x <= p.hi.x && p.lo.y <= hi.y && lo.y <= p.hi.y)
                ASSERT_GE(draw, p.draw) << "shape " << i;
        placed.push_back({lo, hi, draw});
    }
    EXPECT_LT(plan.drawCount(), placed.size() / 2) << "shapes apart share draws";
}

}  // namespace
