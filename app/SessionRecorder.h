// Records what a run of the game received, frame by frame, so it can be written as a script
// that replays it: every pointer, key, focus and window change as the input system applied
// it, each frame length that differs from the one before, and every correction of the
// calendar clock that game time alone would not explain.
//
// Events go into a ring of fixed size, allocated once: a battle frame records without
// allocating, and when the ring is full the oldest events are dropped. A script must start
// where a fresh start of the game can take a replay: the run's start, or an arrival on the
// home screen (the main menu). At each of these "restart points" the recorder keeps the
// lines that lead there: the settings store as set-pref lines, the random source's state and
// the clock. A script of the last two minutes starts at the newest restart point before them.
//
// Writing never happens here: the --record stream copies events on its own thread, and bug
// reports format them when they are asked for.
#pragma once

#include <fmt/format.h>

#include <atomic>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/RecordingFormat.h"
#include "engine/core/System.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace app {

struct RecorderSetup {
    std::string version;
    std::vector<std::string> launchArgs;  // --seed N --ads MODE --lang L --window WxH
    std::vector<std::pair<std::string, std::string>> deviceFacts;  // the device the run plays on
    std::string homeScene;                                         // where restart points are taken
    size_t capacity = size_t{1} << 16;                             // events kept (about 2.5 MB)
};

class SessionRecorder : public engine::System {
  public:
    explicit SessionRecorder(engine::World& world);
    // After input, before the application's changes are delivered (the recorder hears them).
    int order() const override { return -995; }
    void EarlyUpdate() override;

    // Starts recording with the first frame; call before it.
    void Start(RecorderSetup setup);

    // A script of at least the last `seconds` of the run, from the newest restart point at or
    // before them (the oldest one still whole when the ring holds less).
    void AppendRecent(fmt::memory_buffer& out, double seconds) const;
    // A script from the restart point the run last left the home screen from (a battle and
    // the way into it) to now; the whole run when it never left.
    void AppendLastOuting(fmt::memory_buffer& out) const;

    // For a stream on another thread: the lines that bring a fresh start to frame 0, set once
    // the first frame has run (null before).
    const std::string* startLines() const;
    // Copies the events from sequence number `from` on into `out` (cleared first) and returns
    // the next sequence number; events overwritten before they were read are counted in *lost.
    uint64_t CopySince(uint64_t from, std::vector<RecordedEvent>& out, uint64_t* lost) const;
    // The frames run so far (safe from another thread).
    long long framesRun() const { return framesRun_.load(std::memory_order_acquire); }

  private:
    struct RestartPoint {
        uint64_t firstEvent = 0;  // sequence number of its first event
        long long frame = 0;      // frames run when it was taken
        double time = 0;          // unscaled seconds since the start
        std::string lines;        // how a fresh start gets here
    };

    void Push(const RecordedEvent& event);
    void RecordFrameTiming(long long frame, double seconds);
    void RecordInput(long long frame);
    void RecordScreen(long long frame);
    void NoticeScene(long long frame, long long clockBefore, double seconds);
    std::string RestartLines(bool midRun, long long clock, double seconds) const;
    void TakeRestartPoint(long long frame, bool midRun, long long clock, double seconds);
    bool Whole(const RestartPoint& point) const;
    void AppendFrom(fmt::memory_buffer& out, const RestartPoint& point) const;

    engine::World& world_;
    RecorderSetup setup_;
    bool started_ = false;
    std::vector<RecordedEvent> ring_;
    std::atomic<uint64_t> head_{0};  // sequence number of the next event
    std::atomic<long long> framesRun_{0};
    std::vector<RestartPoint> restarts_;
    std::string runStartLines_;
    std::atomic<bool> runStartReady_{false};
    int outingStart_ = 0;                   // restart point the last trip away from home began at
    const engine::Scene* scene_ = nullptr;  // compared only: it may be destroyed
    std::string sceneName_;
    double lastSeconds_ = 0;
    long long expectedClock_ = 0;  // nanoseconds the calendar should show if nothing else moved it
    glm::vec2 canvasSize_{0};
};

}  // namespace app
