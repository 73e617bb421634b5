// World frame cost with a battle-sized scene, and the grid broadphase against testing all
// pairs on the same bodies. Heap allocations are counted so a steady frame can be seen to
// allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BattleVolumes.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GridBroadphase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;
using namespace bench;

constexpr int kMotionFrames = 60;

void BM_WorldFrame(benchmark::State& state) {
    World world;
    BuildBattle(world, 1000, static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);  // starts done, buffers grown
    auto& physics = world.GetSystem<PhysicsWorld>();
    // Read after the 120 warm-up ticks, so building the scene and growing its buffers are left out
    // of allocs/frame.
    long long allocationsBefore = g_allocations.load();
    long long frames = 0;
    size_t pairs = 0;
    for (auto _ : state) {
        world.Tick(1.0 / 60);
        pairs += physics.triggerPairs().size();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - allocationsBefore) / frames;
    state.counters["pairs"] = static_cast<double>(pairs) / frames;
}
BENCHMARK(BM_WorldFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every volume looks around itself once a frame (a partner's or enemy's target search).
class Seeker : public Component {
  public:
    // Looked up once in Start, so the timed Update pays for the query and not for finding the
    // system.
    PhysicsWorld* physics = nullptr;
    // Kept between frames so its capacity is reused from one query to the next.
    std::vector<Collider*> found;
    // Points at one sum shared by all seekers. It must be set before the first Update, which
    // writes through it unchecked.
    size_t* total = nullptr;
    void Start() override { physics = &world().GetSystem<PhysicsWorld>(); }
    void Update() override {
        physics->OverlapSphereNonAlloc(transform->position(), 3.0f, found);
        *total += found.size();
    }
};

// Times whole ticks, so the movement and physics of the volumes are in the result along with one
// query per volume.
void BM_SphereQueries(benchmark::State& state) {
    World world;
    const int volumes = static_cast<int>(state.range(0));
    BuildBattle(world, 0, volumes);
    size_t total = 0;
    for (auto* body : world.FindObjectsOfType<Rigidbody>()) {
        auto* seeker = body->gameObject->AddComponent<Seeker>();
        seeker->found.reserve(64);
        seeker->total = &total;
    }
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);
    // The warm-up ticks also added to the sum; without this reset found/query would count their
    // hits against the timed frames alone.
    total = 0;
    long long allocationsBefore = g_allocations.load();
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["queries/frame"] = volumes;
    // Divides by frames times volumes: 60000 hits over 100 frames of 300 volumes is 2 per query.
    state.counters["found/query"] =
        static_cast<double>(total) / static_cast<double>(state.iterations() * volumes);
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - allocationsBefore) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereQueries)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Each call is the next frame of one second of the volumes' motion (played forth and back): the
// same bounds over and over would let the processor learn every branch of the pass by heart.
template <bool kGrid>
void BM_Broadphase(benchmark::State& state) {
    const std::vector<std::vector<Aabb>> frames =
        BattleMotion(static_cast<int>(state.range(0)), kMotionFrames);
    GridBroadphase grid;
    std::vector<IndexPair> pairs, reference;
    double pairsPerFrame = 0;
    for (const auto& bounds : frames) {
        grid.FindPairs(bounds, pairs);
        FindPairsBruteForce(bounds, reference);
        std::sort(pairs.begin(), pairs.end());  // the grid finds them in no particular order
        if (pairs != reference) {
            state.SkipWithError("the grid and the all-pairs check found different pairs");
            return;
        }
        pairsPerFrame += static_cast<double>(reference.size()) / kMotionFrames;
    }
    long long allocationsBefore = g_allocations.load();
    int64_t call = 0;
    for (auto _ : state) {
        const std::vector<Aabb>& bounds = frames[MotionFrameAt(call++, kMotionFrames)];
        if constexpr (kGrid)
            grid.FindPairs(bounds, pairs);
        else
            FindPairsBruteForce(bounds, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = pairsPerFrame;
    state.counters["allocs/call"] = static_cast<double>(g_allocations.load() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_Broadphase<true>)
    ->Name("BM_Broadphase/grid")
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Broadphase<false>)
    ->Name("BM_Broadphase/allPairs")
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
