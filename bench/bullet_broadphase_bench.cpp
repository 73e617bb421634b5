// Our grid broadphase beside Bullet's two general ones, the dynamic AABB tree
// (btDbvtBroadphase) and sweep-and-prune (btAxisSweep3, 16-bit, and bt32BitAxisSweep3), on the
// same moving volumes as the world benchmark: each iteration is one frame of the recorded
// motion, in which every body's bounds move and the overlapping pairs are found.
//
// Bullet's broadphases are incremental and conservative: they keep a cache of pairs whose
// (fattened or quantised) bounds overlap and leave exact tests to the narrow phase. So each
// frame here also walks the cache and keeps the pairs whose exact bounds overlap, which is
// the answer the grid gives; the setup checks that every implementation finds the same pairs
// as the grid in every recorded frame before timing (and fails the benchmark otherwise).
//
// Only the benchmarks link Bullet; the game does not.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BattleVolumes.h"
#include "engine/physics/GridBroadphase.h"

namespace {

using engine::Aabb;
using engine::GridBroadphase;
using engine::IndexPair;

// Two seconds of motion, played forth and back so the bodies never jump.
constexpr int kRecordedFrames = 120;

const std::vector<std::vector<Aabb>>& Motion(int bodies) {
    static std::map<int, std::vector<std::vector<Aabb>>> recorded;
    auto& frames = recorded[bodies];
    if (frames.empty()) frames = bench::BattleMotion(bodies, kRecordedFrames);
    return frames;
}

size_t FrameAt(int64_t iteration) {
    return bench::MotionFrameAt(iteration, kRecordedFrames);
}

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// One of Bullet's broadphases holding a proxy per body, with the dispatcher its pair cache
// reports to.
class BulletBroadphase {
  public:
    enum class Kind { DynamicTree, SweepAndPrune16, SweepAndPrune32 };

    BulletBroadphase(Kind kind, const std::vector<std::vector<Aabb>>& frames) : dispatcher_(&configuration_) {
        const auto bodies = static_cast<unsigned>(frames[0].size());
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const auto& frame : frames)
            for (const Aabb& box : frame) {
                lo = glm::min(lo, box.min);
                hi = glm::max(hi, box.max);
            }
        // Sweep-and-prune quantises within fixed world bounds: the whole recorded motion, with room.
        // Its ray accelerator (a second, tree broadphase kept beside it) is off: only pairs are
        // asked for here.
        const btVector3 worldMin = ToBullet(lo - glm::vec3(1.0f));
        const btVector3 worldMax = ToBullet(hi + glm::vec3(1.0f));
        switch (kind) {
            case Kind::DynamicTree:
                broadphase_ = std::make_unique<btDbvtBroadphase>();
                break;
            case Kind::SweepAndPrune16:
                broadphase_ = std::make_unique<btAxisSweep3>(
                    worldMin, worldMax, static_cast<unsigned short>(bodies + 2), nullptr, true);
                break;
            case Kind::SweepAndPrune32:
                broadphase_ =
                    std::make_unique<bt32BitAxisSweep3>(worldMin, worldMax, bodies + 2, nullptr, true);
                break;
        }
        proxies_.reserve(bodies);
        for (unsigned i = 0; i < bodies; ++i) {
            const Aabb& box = frames[0][i];
            proxies_.push_back(broadphase_->createProxy(
                ToBullet(box.min), ToBullet(box.max), SPHERE_SHAPE_PROXYTYPE,
                reinterpret_cast<void*>(static_cast<uintptr_t>(i)), btBroadphaseProxy::DefaultFilter,
                btBroadphaseProxy::AllFilter, &dispatcher_));
        }
        broadphase_->calculateOverlappingPairs(&dispatcher_);
    }
    BulletBroadphase(const BulletBroadphase&) = delete;
    BulletBroadphase& operator=(const BulletBroadphase&) = delete;
    ~BulletBroadphase() {
        for (btBroadphaseProxy* proxy : proxies_) broadphase_->destroyProxy(proxy, &dispatcher_);
    }

    // Moves every body to its bounds in this frame and finds the pairs whose bounds overlap.
    void FindPairs(const std::vector<Aabb>& bounds, std::vector<IndexPair>& pairs) {
        for (size_t i = 0; i < proxies_.size(); ++i)
            broadphase_->setAabb(proxies_[i], ToBullet(bounds[i].min), ToBullet(bounds[i].max), &dispatcher_);
        broadphase_->calculateOverlappingPairs(&dispatcher_);
        pairs.clear();
        btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
        const btBroadphasePairArray& cached = cache->getOverlappingPairArray();
        for (int p = 0; p < cached.size(); ++p) {
            const btBroadphaseProxy* a = cached[p].m_pProxy0;
            const btBroadphaseProxy* b = cached[p].m_pProxy1;
            const auto i = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a->m_clientObject));
            const auto j = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b->m_clientObject));
            if (bounds[i].Overlaps(bounds[j])) pairs.push_back(i < j ? IndexPair{i, j} : IndexPair{j, i});
        }
    }

  private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::vector<btBroadphaseProxy*> proxies_;
};

// The pairs of every recorded frame as the grid finds them, sorted.
const std::vector<std::vector<IndexPair>>& GridAnswers(int bodies) {
    static std::map<int, std::vector<std::vector<IndexPair>>> found;
    auto& answers = found[bodies];
    if (!answers.empty()) return answers;
    const auto& frames = Motion(bodies);
    GridBroadphase grid;
    answers.resize(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        grid.FindPairs(frames[f], answers[f]);
        std::sort(answers[f].begin(), answers[f].end());
    }
    return answers;
}

void Report(benchmark::State& state, const std::vector<std::vector<IndexPair>>& answers) {
    double pairs = 0;
    for (const auto& answer : answers) pairs += static_cast<double>(answer.size());
    state.counters["pairs"] = pairs / static_cast<double>(answers.size());
    state.counters["bodies"] = static_cast<double>(state.range(0));
}

void BM_SideBySideGrid(benchmark::State& state) {
    const auto& frames = Motion(static_cast<int>(state.range(0)));
    GridBroadphase grid;
    std::vector<IndexPair> pairs;
    int64_t iteration = 0;
    for (auto _ : state) {
        grid.FindPairs(frames[FrameAt(iteration++)], pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    Report(state, GridAnswers(static_cast<int>(state.range(0))));
}

template <BulletBroadphase::Kind kKind>
void BM_SideBySideBullet(benchmark::State& state) {
    const auto& frames = Motion(static_cast<int>(state.range(0)));
    const auto& answers = GridAnswers(static_cast<int>(state.range(0)));
    BulletBroadphase bullet(kKind, frames);
    std::vector<IndexPair> pairs;
    // Once through the motion, each frame's answer checked.
    for (size_t f = 0; f < frames.size(); ++f) {
        bullet.FindPairs(frames[f], pairs);
        std::sort(pairs.begin(), pairs.end());
        if (pairs != answers[f]) {
            state.SkipWithError(
                ("Bullet and the grid found different pairs in frame " + std::to_string(f)).c_str());
            return;
        }
    }
    int64_t iteration = kRecordedFrames - 1;  // on from the frame the check ended in
    for (auto _ : state) {
        bullet.FindPairs(frames[FrameAt(iteration++)], pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    Report(state, answers);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int bodies : {300, 1000, 3000, 10000}) b->Arg(bodies);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SideBySideGrid)->Name("BM_SideBySide/grid")->Apply(Sizes);
BENCHMARK(BM_SideBySideBullet<BulletBroadphase::Kind::DynamicTree>)
    ->Name("BM_SideBySide/btDbvtBroadphase")
    ->Apply(Sizes);
BENCHMARK(BM_SideBySideBullet<BulletBroadphase::Kind::SweepAndPrune16>)
    ->Name("BM_SideBySide/btAxisSweep3")
    ->Apply(Sizes);
BENCHMARK(BM_SideBySideBullet<BulletBroadphase::Kind::SweepAndPrune32>)
    ->Name("BM_SideBySide/bt32BitAxisSweep3")
    ->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
