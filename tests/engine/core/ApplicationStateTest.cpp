// The window's focus and minimised state as behaviours hear about it: each change once, at the
// start of the next frame, in the order it happened, even when no frame ran in between.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ApplicationState.h"
#include "engine/core/World.h"

namespace {

using engine::ApplicationChange;

struct ApplicationStateTest : ::testing::Test {
    ApplicationStateTest() {
        state.onChanged.AddListener([this](ApplicationChange c) { heard.push_back(c); });
    }
    engine::World world;
    engine::ApplicationState& state = world.GetSystem<engine::ApplicationState>();
    std::vector<ApplicationChange> heard;
};

TEST_F(ApplicationStateTest, ChangesArriveAtTheNextFrameInOrder) {
    state.SetFocused(false);
    EXPECT_FALSE(state.focused());
    EXPECT_TRUE(heard.empty()) << "nothing is told outside a frame";
    state.SetMinimized(true);
    state.SetMinimized(false);  // restored before any frame ran
    state.SetFocused(true);
    world.Tick(1.0 / 60);
    EXPECT_EQ(heard,
              (std::vector<ApplicationChange>{ApplicationChange::FocusLost, ApplicationChange::Minimized,
                                              ApplicationChange::Restored, ApplicationChange::FocusGained}));
    world.Tick(1.0 / 60);
    EXPECT_EQ(heard.size(), 4u) << "each change is told once";
}

TEST_F(ApplicationStateTest, AReportThatChangesNothingIsDropped) {
    state.SetFocused(true);
    state.SetMinimized(false);
    world.Tick(1.0 / 60);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
