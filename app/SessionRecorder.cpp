// The session recorder: input, frame lengths and clock corrections into a fixed ring, and the
// restart points a script can begin at.
#include "app/SessionRecorder.h"

#include <chrono>
#include <iterator>
#include <sstream>

#include "app/Script.h"
#include "engine/core/ApplicationState.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/services/Clock.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

using Kind = RecordedEvent::Kind;
constexpr size_t kMaxRestartPoints = 64;

long long ClockNanoseconds(const engine::World& world) {
    const engine::IClock* clock = world.services().clock;
    if (!clock) return 0;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(clock->Now().time_since_epoch()).count();
}

// The step a replay's clock takes for a frame of this length: the same conversion as the
// clock that is moved by hand.
long long ClockStep(double seconds) {
    using Tick = std::chrono::system_clock::duration;
    const Tick step = std::chrono::duration_cast<Tick>(std::chrono::duration<double>(seconds));
    return std::chrono::duration_cast<std::chrono::nanoseconds>(step).count();
}

Kind ChangeKind(engine::ApplicationChange change) {
    switch (change) {
        case engine::ApplicationChange::FocusLost:
            return Kind::FocusLost;
        case engine::ApplicationChange::FocusGained:
            return Kind::FocusGained;
        case engine::ApplicationChange::Minimized:
            return Kind::Minimized;
        case engine::ApplicationChange::Restored:
            return Kind::Restored;
    }
    return Kind::FocusLost;
}

}  // namespace

SessionRecorder::SessionRecorder(engine::World& world) : world_(world) {}

void SessionRecorder::Start(RecorderSetup setup) {
    setup_ = std::move(setup);
    ring_.assign(std::max<size_t>(setup_.capacity, 16), RecordedEvent{});
    restarts_.reserve(kMaxRestartPoints + 1);
    canvasSize_ = {1080, 1920};  // what a replay starts with
    started_ = true;
    world_.GetSystem<engine::ApplicationState>().onChanged.AddListener([this](engine::ApplicationChange c) {
        RecordedEvent e;
        e.kind = ChangeKind(c);
        e.frame = world_.time().frameCount;
        Push(e);
    });
}

void SessionRecorder::Push(const RecordedEvent& event) {
    const uint64_t at = head_.load(std::memory_order_relaxed);
    ring_[at % ring_.size()] = event;
    head_.store(at + 1, std::memory_order_release);
}

void SessionRecorder::EarlyUpdate() {
    if (!started_) return;
    const long long frame = world_.time().frameCount;
    const double seconds = world_.time().unscaledDeltaTime;
    // What a replay's clock must show before it runs this frame.
    const long long clockBefore = ClockNanoseconds(world_) - ClockStep(seconds);
    // A restart point comes before the events of its first frame.
    if (restarts_.empty()) {
        expectedClock_ = clockBefore;
        lastSeconds_ = seconds;
        TakeRestartPoint(frame - 1, false, clockBefore, seconds);
        runStartLines_ = restarts_.front().lines;
        runStartReady_.store(true, std::memory_order_release);
        scene_ = world_.activeScene();
        sceneName_ = scene_ ? scene_->name : "";
    } else {
        NoticeScene(frame, clockBefore, seconds);
    }
    RecordFrameTiming(frame, seconds);
    RecordScreen(frame);
    RecordInput(frame);
    framesRun_.store(frame, std::memory_order_release);
}

void SessionRecorder::RecordFrameTiming(long long frame, double seconds) {
    if (seconds != lastSeconds_) {
        RecordedEvent e;
        e.kind = Kind::Tick;
        e.frame = frame;
        e.seconds = seconds;
        Push(e);
        lastSeconds_ = seconds;
    }
    // A replay's clock moves by the frame length; anything else (a window run's wall clock,
    // a stall) is written down as it happened.
    if (!world_.services().clock) return;
    const long long now = ClockNanoseconds(world_);
    expectedClock_ += ClockStep(seconds);
    if (now != expectedClock_) {
        RecordedEvent e;
        e.kind = Kind::Clock;
        e.frame = frame;
        e.nanoseconds = now - ClockStep(seconds);
        Push(e);
        expectedClock_ = now;
    }
}

void SessionRecorder::RecordScreen(long long frame) {
    const glm::vec2 size = engine::Canvas::referenceSize();
    if (size == canvasSize_) return;
    canvasSize_ = size;
    RecordedEvent e;
    e.kind = Kind::Window;
    e.frame = frame;
    e.x = size.x;
    e.y = size.y;
    Push(e);
}

void SessionRecorder::RecordInput(long long frame) {
    const auto& input = world_.GetSystem<engine::InputSystem>();
    for (const engine::PointerChange& change : input.frameChanges()) {
        RecordedEvent e;
        e.kind = change.kind == engine::PointerChange::Kind::Down ? Kind::Down
                 : change.kind == engine::PointerChange::Kind::Up ? Kind::Up
                                                                  : Kind::Move;
        e.code = static_cast<int8_t>(change.pointerId);
        e.frame = frame;
        e.x = change.position.x;
        e.y = change.position.y;
        Push(e);
    }
    for (size_t k = 0; k < static_cast<size_t>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (key == engine::Key::F12) continue;  // asks for a report; not part of the play
        const bool down = input.GetKeyDown(key), up = input.GetKeyUp(key);
        if (!down && !up) continue;
        RecordedEvent e;
        e.kind = down ? Kind::KeyDown : Kind::KeyUp;
        e.code = static_cast<int8_t>(k);
        e.frame = frame;
        Push(e);
    }
}

void SessionRecorder::NoticeScene(long long frame, long long clockBefore, double seconds) {
    const engine::Scene* scene = world_.activeScene();
    if (scene == scene_) return;
    // The scene before is gone; only its name is left to read.
    const bool leftHome = sceneName_ == setup_.homeScene;
    scene_ = scene;
    sceneName_ = scene ? scene->name : "";
    if (leftHome) outingStart_ = static_cast<int>(restarts_.size()) - 1;
    // The scene became active at the end of the frame before this one.
    if (scene && scene->name == setup_.homeScene) TakeRestartPoint(frame - 1, true, clockBefore, seconds);
}

// The lines that bring a fresh start of the game to this moment: the launch options and the
// clock, the store as it is now, and for a point mid-run the wait for the home screen and the
// random source's state there.
std::string SessionRecorder::RestartLines(bool midRun, long long clock, double seconds) const {
    fmt::memory_buffer out;
    auto to = std::back_inserter(out);
    fmt::format_to(to, "# Ringfire {} recorded run; replay: ringfire --headless --script FILE\n",
                   setup_.version);
    if (!setup_.launchArgs.empty()) fmt::format_to(to, "launch {}\n", fmt::join(setup_.launchArgs, " "));
    for (const auto& [fact, value] : setup_.deviceFacts)
        fmt::format_to(to, "device {} {}\n", fact, ScriptWord(value));
    const bool hasClock = world_.services().clock != nullptr;
    if (hasClock) fmt::format_to(to, "clock {}\n", clock);
    if (const engine::SettingsStore* store = world_.services().settings) {
        fmt::format_to(to, "reset-prefs\n");
        for (const std::string& key : store->Keys()) {
            if (store->IsInt(key))
                fmt::format_to(to, "set-pref {} int {}\n", ScriptWord(key), store->GetInt(key));
            else
                fmt::format_to(to, "set-pref {} text {}\n", ScriptWord(key),
                               ScriptWord(store->GetString(key)));
        }
    }
    if (seconds != 1.0 / kScriptFrameRate) fmt::format_to(to, "tick {}\n", seconds);
    if (midRun) {
        std::ostringstream random;
        random << engine::Random::Engine();
        fmt::format_to(to, "wait-scene {}\nrandom-state {}\n", ScriptWord(setup_.homeScene),
                       ScriptWord(random.str()));
        if (hasClock) fmt::format_to(to, "clock {}\n", clock);
        if (canvasSize_ != glm::vec2(1080, 1920))
            fmt::format_to(to, "at 1 window {}x{}\n", canvasSize_.x, canvasSize_.y);
    }
    return fmt::to_string(out);
}

void SessionRecorder::TakeRestartPoint(long long frame, bool midRun, long long clock, double seconds) {
    const uint64_t head = head_.load(std::memory_order_relaxed);
    // Points whose events the ring has dropped cannot start a script any more; the run's
    // start stays, as the stream reads its lines.
    while (restarts_.size() > 1 && (!Whole(restarts_[1]) || restarts_.size() >= kMaxRestartPoints)) {
        restarts_.erase(restarts_.begin() + 1);
        outingStart_ = std::max(0, outingStart_ - 1);
    }
    RestartPoint point;
    point.firstEvent = head;
    point.frame = frame;
    point.time = world_.time().unscaledTime;
    point.lines = RestartLines(midRun, clock, seconds);
    restarts_.push_back(std::move(point));
}

bool SessionRecorder::Whole(const RestartPoint& point) const {
    const uint64_t head = head_.load(std::memory_order_acquire);
    return head - point.firstEvent <= ring_.size();
}

void SessionRecorder::AppendFrom(fmt::memory_buffer& out, const RestartPoint& point) const {
    const uint64_t head = head_.load(std::memory_order_acquire);
    uint64_t first = point.firstEvent;
    out.append(point.lines);
    if (!Whole(point)) {
        first = head - ring_.size();
        fmt::format_to(std::back_inserter(out),
                       "# the start of this stretch was dropped: the replay may part ways with the run\n");
    }
    long long lastFrame = point.frame + 1;
    for (uint64_t seq = first; seq < head; ++seq) {
        const RecordedEvent& e = ring_[seq % ring_.size()];
        if (e.frame <= point.frame) continue;
        AppendEventLine(out, e, point.frame);
        lastFrame = e.frame;
    }
    // The frames after the last event, to where the run is now.
    const long long frames = framesRun() - (lastFrame - 1);
    if (frames > 0) fmt::format_to(std::back_inserter(out), "frames {}\n", frames);
}

void SessionRecorder::AppendRecent(fmt::memory_buffer& out, double seconds) const {
    if (restarts_.empty()) return;
    const double since = world_.time().unscaledTime - seconds;
    const RestartPoint* chosen = &restarts_.front();
    for (const RestartPoint& point : restarts_)
        if (point.time <= since && Whole(point)) chosen = &point;
    if (!Whole(*chosen))  // the ring holds less than asked: the oldest point still whole
        for (const RestartPoint& point : restarts_)
            if (Whole(point)) {
                chosen = &point;
                break;
            }
    AppendFrom(out, *chosen);
}

void SessionRecorder::AppendLastOuting(fmt::memory_buffer& out) const {
    if (restarts_.empty()) return;
    AppendFrom(out, restarts_[static_cast<size_t>(outingStart_)]);
}

const std::string* SessionRecorder::startLines() const {
    return runStartReady_.load(std::memory_order_acquire) ? &runStartLines_ : nullptr;
}

uint64_t SessionRecorder::CopySince(uint64_t from, std::vector<RecordedEvent>& out, uint64_t* lost) const {
    out.clear();
    const uint64_t head = head_.load(std::memory_order_acquire);
    const uint64_t capacity = ring_.size();
    uint64_t first = from;
    if (head - first > capacity) first = head - capacity;
    for (uint64_t seq = first; seq < head; ++seq) out.push_back(ring_[seq % capacity]);
    // Events the frame thread overwrote while they were copied are not trusted.
    const uint64_t after = head_.load(std::memory_order_acquire);
    size_t torn = after - first > capacity ? static_cast<size_t>(after - capacity - first) : 0;
    torn = std::min(torn, out.size());
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(torn));
    *lost = (first - from) + torn;
    return head;
}

}  // namespace app
