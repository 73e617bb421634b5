// The deferred bus: what a tick delivers, in which order, to whom, and when delayed messages
// come due.
#include <gtest/gtest.h>

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/BusConnection.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "tests/game/GameFixture.h"

using FrameWork::cmessage_center;
using FrameWork::IMessage;
using FrameWork::MessageName;
using FrameWork::s_message;

namespace {

using Log = std::vector<std::string>;

// The bus carries any name; these tests use their own, the game's are in MessageNames.h.
constexpr MessageName kX{"x"}, kFirst{"first"}, kSecond{"second"}, kPing{"ping"}, kPong{"pong"},
    kBefore{"before"}, kAfter{"after"}, kLater{"later"}, kLate{"late"}, kHeld{"held"}, kNow{"now"};

// Records "name:type" for every message it receives; may react by running a callback.
class Recorder : public IMessage {
  public:
    // Recorders in a test share one log, so a single vector shows the order across handlers. Only
    // a pointer is kept: the log has to outlive the recorder, as the fixture's member does.
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(&log) {}
    std::function<void(const s_message&)> react;
    // The entry is written before react runs, so a handler that changes the bus from its own
    // callback is already on record as called.
    void message(const s_message& m) override {
        log_->push_back(name_ + ":" + std::string(m.m_type.str()));
        if (react) react(m);
    }

  private:
    std::string name_;
    Log* log_;
};

// A handler whose lifetime belongs to its game object and not to a test's scope, with a flag that
// exposes a delivery made after OnDestroy.
class RecorderComponent : public engine::Component, public IMessage {
  public:
    // Must be set before the first delivery, as message() writes through it without a check.
    Log* log = nullptr;
    bool destroyed = false;
    void OnDestroy() override { destroyed = true; }
    void message(const s_message& m) override {
        EXPECT_FALSE(destroyed) << "called after its destruction callback";
        log->push_back("component:" + std::string(m.m_type.str()));
    }
};

class MessageBusTest : public GameFixture {
  protected:
    MessageBusTest() { bus = cmessage_center::instance(); }
    // A time of 0 is due on the next tick; a positive one is a delay in scaled seconds.
    void Post(MessageName type, float time = 0) {
        s_message m(type);
        m.time = time;
        bus->add_message(std::move(m));
    }
    cmessage_center* bus = nullptr;
    Log log;
};

TEST_F(MessageBusTest, TheBusIsOnePersistentObjectUnderManagerGame) {
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->gameObject->name, "cmessage_center");
    ASSERT_NE(bus->transform->parent(), nullptr);
    EXPECT_EQ(bus->transform->parent()->gameObject->name, "ManagerGame");
    // The persistent scene is what keeps the bus alive when the active scene changes.
    EXPECT_TRUE(bus->gameObject->scene()->persistent());
    EXPECT_EQ(cmessage_center::instance(), bus);
}

// A name has to come from the list: a string, misspelt or not, is not a message name, so a
// post or a comparison written with one does not compile.
static_assert(!std::is_convertible_v<const char (&)[11], MessageName>);
static_assert(!std::is_convertible_v<std::string, MessageName>);
// The array of 11 characters is the type of a ten-letter literal such as "gameFailed" with its
// terminating zero.
static_assert(!std::is_constructible_v<s_message, const char (&)[11]>);
static_assert(!std::is_invocable_v<decltype(&cmessage_center::Post), const char (&)[11]>);
static_assert(!std::equality_comparable_with<MessageName, const char*>);
static_assert(!std::equality_comparable_with<MessageName, std::string>);

TEST_F(MessageBusTest, NamesCompareBySpelling) {
    EXPECT_EQ(FrameWork::msg::gameFailed, MessageName("gameFailed"));
    EXPECT_FALSE(FrameWork::msg::gameFailed == MessageName("gamefailed"));
    EXPECT_EQ(s_message().m_type.str(), "");
}

TEST_F(MessageBusTest, NullPostsAndNullHandlersChangeNothing) {
    bus->add_message(std::unique_ptr<s_message>());
    bus->add_handle(nullptr);
    EXPECT_TRUE(bus->m_temp_messages.empty());
    EXPECT_TRUE(bus->m_handles.empty());
}

TEST_F(MessageBusTest, PostingNeverDeliversAtOnce) {
    Recorder a("a", log);
    bus->add_handle(&a);
    Post(kX);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (Log{"a:x"}));
}

TEST_F(MessageBusTest, RegisteringTwiceLeavesOneEntry) {
    Recorder a("a", log);
    bus->add_handle(&a);
    bus->add_handle(&a);
    EXPECT_EQ(bus->m_handles.size(), 1u);
    Post(kX);
    Frames(1);
    EXPECT_EQ(log, (Log{"a:x"}));
}

TEST_F(MessageBusTest, MessagesGoInPostingOrderEachToAllHandlersFirst) {
    Recorder a("a", log), b("b", log);
    bus->add_handle(&a);
    bus->add_handle(&b);
    Post(kFirst);
    Post(kSecond);
    Frames(1);
    EXPECT_EQ(log, (Log{"a:first", "b:first", "a:second", "b:second"}));
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty()) << "a delivered message, known to no one or not, is gone after its pass";
    EXPECT_TRUE(bus->m_messages.empty());
}

TEST_F(MessageBusTest, AMessagePostedDuringAPassWaitsForTheNextTick) {
    Recorder a("a", log), b("b", log);
    a.react = [&](const s_message& m) {
        // The check on the name stops this handler from answering its own pong, which would post
        // another one on every tick.
        if (m.m_type == kPing) Post(kPong);
    };
    bus->add_handle(&a);
    bus->add_handle(&b);
    Post(kPing);
    Frames(1);
    EXPECT_EQ(log, (Log{"a:ping", "b:ping"}));
    Frames(1);
    EXPECT_EQ(log, (Log{"a:ping", "b:ping", "a:pong", "b:pong"}));
}

TEST_F(MessageBusTest, HandlersAddedOrRemovedDuringAPassCountAtOnce) {
    Recorder a("a", log), b("b", log), late("late", log);
    // In its turn for the first message this handler removes b, whose turn has not come, and
    // appends late, which the same pass then still reaches. The early return keeps the second
    // message from repeating the change.
    a.react = [&](const s_message& m) {
        if (m.m_type != kFirst) return;
        bus->remove_handle(&b);
        bus->add_handle(&late);
    };
    bus->add_handle(&a);
    bus->add_handle(&b);
    Post(kFirst);
    Post(kSecond);
    Frames(1);
    EXPECT_EQ(log, (Log{"a:first", "late:first", "a:second", "late:second"}));
}

// Removed handlers leave the list in bulk rather than one erase at a time: whatever the
// sweeping, the order of those left and of those registered again stays registration order,
// and each is still found to be registered once.
TEST_F(MessageBusTest, ManyRemovalsKeepRegistrationOrderAndOneEntryEach) {
    std::vector<std::unique_ptr<Recorder>> handlers;
    for (int i = 0; i < 10; ++i) handlers.push_back(std::make_unique<Recorder>(std::to_string(i), log));
    for (auto& h : handlers) bus->add_handle(h.get());
    for (int i : {1, 3, 5}) bus->remove_handle(handlers[i].get());
    // 3 was removed, so it joins again at the end, while 0 is still registered and keeps its place
    // at the front. The order becomes 0, 2, 4, 6, 7, 8, 9, 3.
    bus->add_handle(handlers[3].get());
    bus->add_handle(handlers[0].get());
    Post(kX);
    Frames(1);
    EXPECT_EQ(log, (Log{"0:x", "2:x", "4:x", "6:x", "7:x", "8:x", "9:x", "3:x"}));
    for (int i : {0, 2, 4, 6, 7, 8}) bus->remove_handle(handlers[i].get());
    // Only 9 and 3 are left here. Adding 9 again changes nothing and 1 goes to the end, which
    // gives 9, 3, 1.
    bus->add_handle(handlers[9].get());
    bus->add_handle(handlers[1].get());
    // Read before another tick has run, so removed handlers must be out of the count without the
    // help of a delivery pass.
    EXPECT_EQ(bus->m_handles.size(), 3u);
    log.clear();
    Post(kX);
    Frames(1);
    EXPECT_EQ(log, (Log{"9:x", "3:x", "1:x"}));
}

TEST_F(MessageBusTest, RemovingTakesEveryEntryAndIgnoresStrangers) {
    Recorder a("a", log), stranger("s", log);
    bus->add_handle(&a);
    bus->remove_handle(&stranger);
    EXPECT_EQ(bus->m_handles.size(), 1u);
    bus->remove_handle(&a);
    EXPECT_TRUE(bus->m_handles.empty());
}

TEST_F(MessageBusTest, AHandlerDeletedWithoutUnregisteringIsDroppedNotCalled) {
    Recorder kept("kept", log);
    {
        // Registered ahead of kept and destroyed at the end of the block, so the pass meets the
        // dead entry first and has to get past it to reach the live one.
        Recorder gone("gone", log);
        bus->add_handle(&gone);
        bus->add_handle(&kept);
    }
    Post(kX);
    Frames(1);
    EXPECT_EQ(log, (Log{"kept:x"}));
    EXPECT_EQ(bus->m_handles.size(), 1u);
}

TEST_F(MessageBusTest, AComponentHandlerIsNotCalledOnceItsObjectIsDestroyed) {
    engine::GameObject* object = world->CreateGameObject("handler");
    auto* handler = object->AddComponent<RecorderComponent>();
    handler->log = &log;
    bus->add_handle(handler);  // and never removed
    Post(kBefore);
    Frames(1);
    world->Destroy(object);
    Post(kAfter);
    Frames(1);  // destroyed at the end of this frame, after the bus tick
    Post(kLater);
    Frames(1);
    EXPECT_EQ(log, (Log{"component:before", "component:after"}));
    // The test never removed the handler, so an empty list means the bus dropped the entry by
    // itself.
    EXPECT_TRUE(bus->m_handles.empty());
}

TEST_F(MessageBusTest, AConnectionRegistersUntilItEndsAndAMoveHandsItOver) {
    Recorder a("a", log);
    {
        // Lives one block longer than first, which separates two endings: that of the moved-from
        // connection, which must leave the handler registered, and that of the new holder, which
        // must remove it.
        FrameWork::BusConnection outer;
        {
            FrameWork::BusConnection first(&a);
            ASSERT_TRUE(first.connected());
            outer = std::move(first);
            EXPECT_FALSE(first.connected());
        }
        Post(kFirst);
        Frames(1);
        EXPECT_EQ(log, (Log{"a:first"})) << "the moved-from connection's end unregisters nothing";
    }
    EXPECT_TRUE(bus->m_handles.empty()) << "the connection's end unregisters";
    FrameWork::BusConnection again(&a);
    again.Disconnect();
    // Ending a connection again changes nothing, and its destructor later finds nothing left to
    // end either.
    again.Disconnect();
    EXPECT_TRUE(bus->m_handles.empty());
    Post(kSecond);
    Frames(1);
    EXPECT_EQ(log, (Log{"a:first"}));
}

// Delayed messages: counted down by the scaled frame time, never delivered on the tick that
// moved them into the live queue.
struct DelayCase {
    const char* name;
    float time;
    double timeScale;
    // Counted from the post, so the tick that only takes a delayed message into the live queue is
    // included.
    int framesRun;
    bool delivered;
};

class MessageBusDelayTest : public MessageBusTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(MessageBusDelayTest, DeliversWhenItsTimeHasRunOut) {
    const DelayCase& c = GetParam();
    Recorder a("a", log);
    bus->add_handle(&a);
    Frames(1);  // the bus has started
    engine::Time::SetTimeScale(c.timeScale);
    Post(kLate, c.time);
    Frames(c.framesRun);
    EXPECT_EQ(!log.empty(), c.delivered) << c.name;
}

// At 60 frames a second, half a second is 30 frames of countdown. The tick that takes the message
// in cannot deliver it, so 30 frames are too few, and 32 leave a frame for rounding. At double
// speed the countdown is 15 frames, and 17 are allowed. A time of 0 needs no countdown, which is
// why frozen time does not hold it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBusDelayTest,
    ::testing::Values(DelayCase{"no delay, next tick", 0, 1, 1, true},
                      DelayCase{"no delay, frozen time still delivers", 0, 0, 1, true},
                      DelayCase{"a delay is never due on its first tick", 0.001f, 1, 1, false},
                      DelayCase{"a tiny delay is due on the second tick", 0.001f, 1, 2, true},
                      DelayCase{"half a second is not over after 30 frames", 0.5f, 1, 30, false},
                      DelayCase{"half a second is over after 32 frames", 0.5f, 1, 32, true},
                      DelayCase{"frozen time holds a delay", 0.1f, 0, 600, false},
                      DelayCase{"double speed halves a delay", 0.5f, 2, 17, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so spaces and
        // commas are replaced. Names must also be unique: two cases that differ only in such
        // characters would clash.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(MessageBusTest, AHeldMessageIsDeliveredOnceTimeRunsAgain) {
    Recorder a("a", log);
    bus->add_handle(&a);
    Frames(1);
    engine::Time::SetTimeScale(0);
    // Posted before the undelayed message and still overtaken by it: a waiting delay does not
    // block the messages behind it.
    Post(kHeld, 0.1f);
    Post(kNow);
    Frames(10);
    EXPECT_EQ(log, (Log{"a:now"}));
    engine::Time::SetTimeScale(1);
    // 0.1 seconds are about 6 frames at normal speed, so 8 are enough only if the delay resumes at
    // once when time runs again.
    Frames(8);
    EXPECT_EQ(log, (Log{"a:now", "a:held"}));
}

}  // namespace
