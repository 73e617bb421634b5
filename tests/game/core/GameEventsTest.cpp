// The game's life events reach their listeners at once, in connection order, and only while
// the listener's connection lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameEvents.h"

namespace {

using FrameWork::GameEvent;
using FrameWork::GameEvents;

// Raises events to listeners that append to a local vector, and compares that vector after each
// Raise. Listen hands back a Connection that carries the registration: disconnecting or destroying
// it ends the listening, and a move passes it on. The lambdas hold references to the vector, which
// is declared before the connections and so outlives them.
TEST(GameEvents, ListenersHearEventsInConnectionOrderWhileConnected) {
    std::vector<std::string> heard;
    auto first = GameEvents::Listen([&](GameEvent) { heard.push_back("first"); });
    GameEvents::Connection second = GameEvents::Listen([&](GameEvent) { heard.push_back("second"); });
    GameEvents::Raise(GameEvent::FirstLaunch);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    heard.clear();
    GameEvents::Connection moved = std::move(second);
    first.Disconnect();
    GameEvents::Raise(GameEvent::SessionStart);
    EXPECT_EQ(heard, std::vector<std::string>{"second"}) << "a moved connection keeps listening";
    EXPECT_FALSE(second.connected());

    heard.clear();
    { GameEvents::Connection gone = std::move(moved); }
    GameEvents::Raise(GameEvent::SessionStart);
    EXPECT_TRUE(heard.empty()) << "a destroyed connection hears nothing";
}

TEST(GameEvents, ChangesDuringADeliveryCountFromTheNextEvent) {
    std::vector<std::string> heard;
    GameEvents::Connection late;
    // Declared empty because the lambda of first refers to it; it is connected only after first,
    // so that its turn would come later in the same delivery.
    GameEvents::Connection second;
    auto first = GameEvents::Listen([&](GameEvent) {
        heard.push_back("first");
        second.Disconnect();
        // The guard keeps the second Raise from replacing late with a new connection.
        if (!late.connected()) late = GameEvents::Listen([&](GameEvent) { heard.push_back("late"); });
    });
    second = GameEvents::Listen([&](GameEvent) { heard.push_back("second"); });
    GameEvents::Raise(GameEvent::FirstLaunch);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    heard.clear();
    GameEvents::Raise(GameEvent::FirstLaunch);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

}  // namespace
