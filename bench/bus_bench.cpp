// The message bus with many handlers and many messages: registering a board's worth of tiles,
// unregistering them again, and one tick delivering a burst of messages. Each should grow in
// step with its size (the reported complexity is linear).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/core/Manager.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"

namespace {

using FrameWork::cmessage_center;

class Counter : public FrameWork::IMessage {
  public:
    int seen = 0;
    void message(const FrameWork::s_message&) override { ++seen; }
};

// A world with the bus, as the game has it.
struct BusWorld {
    BusWorld() {
        world.MakeCurrent();
        FrameWork::Manager::ResetForNewWorld();
        bus = cmessage_center::instance();
    }
    ~BusWorld() { FrameWork::Manager::ApplicationQuit(); }
    engine::World world;
    cmessage_center* bus = nullptr;
};

void BM_RegisterThenUnregister(benchmark::State& state) {
    BusWorld w;
    std::vector<Counter> handlers(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (Counter& h : handlers) w.bus->add_handle(&h);
        for (Counter& h : handlers) w.bus->remove_handle(&h);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegisterThenUnregister)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

void BM_TickDeliversABurst(benchmark::State& state) {
    BusWorld w;
    Counter handler;
    w.bus->add_handle(&handler);
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i)
            w.bus->add_message(FrameWork::s_message(FrameWork::msg::headInforRead));
        state.ResumeTiming();
        w.bus->handle_message();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TickDeliversABurst)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

}  // namespace

BENCHMARK_MAIN();
