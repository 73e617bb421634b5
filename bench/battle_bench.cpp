// The real battle scene "fight1", headless, with a fixed crowd: N enemies released through
// the pool as the spawner does (hit points too high to die, kept walking on the ring) and a
// stream of machine-gun bullets from the gunner keeping about 300 in flight, beside the
// gunner's own gun: the strongest machine gun (hero level 12), firing as in play. The boss stage
// adds stage 5's giant spider on the ring and all six partners, levelled to 30, firing at the
// crowd. Each benchmark iteration is one 1/60 s frame; the counters give the frame time's p50
// and p99 and the heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "app/SessionRecorder.h"
#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Clock.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/Renderer.h"
#include "engine/settings/SettingsStore.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/enemies/EnemyBorn.h"
#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/SpecialEnemyTwo.h"
#include "game/battle/player/Bullet.h"
#include "game/battle/player/FriendControl.h"
#include "game/battle/player/Gun.h"
#include "game/core/GameParentManager.h"
#include "game/core/Globe.h"
#include "game/core/Manager.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"
#include "platform/linux/FolderAssetSource.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBulletsInFlight = 300;
constexpr float kRingInner = 9.0f;  // enemies closer than this are walked back out
constexpr float kRingOuter = 26.0f;

// Keeps the crowd steady: enemies that came close go back to the ring, and bullets leave the
// gunner's muzzle at the rate that keeps the wanted number flying.
class CrowdKeeper : public engine::Component {
  public:
    std::vector<engine::Ref<EnemyMove>> enemies;
    engine::Ref<engine::Transform> boss;
    engine::Transform* muzzle = nullptr;
    float bulletsPerStep = 0;
    float owed = 0;
    float heading = 0;

    // The keeper is the bench's, not the game's: it looks at a fifth of the crowd each step
    // (an enemy walks well under a metre in five steps), so its own cost barely shows.
    static constexpr size_t kCrowdShare = 5;
    size_t turn = 0;

    void FixedUpdate() override {
        turn = (turn + 1) % kCrowdShare;
        for (size_t i = turn; i < enemies.size(); i += kCrowdShare)
            if (EnemyMove* e = enemies[i].get()) {
                glm::vec3 p = e->transform->position();
                if (glm::length(glm::vec2(p.x, p.z)) < kRingInner)
                    e->transform->SetPosition(
                        glm::normalize(glm::vec3(p.x, 0, p.z) + glm::vec3(1e-3f, 0, 0)) * kRingOuter);
            }
        if (engine::Transform* b = boss.get()) {
            glm::vec3 p = b->position();
            if (glm::length(glm::vec2(p.x, p.z)) < kRingInner)
                b->SetPosition(glm::normalize(glm::vec3(p.x, 0, p.z) + glm::vec3(1e-3f, 0, 0)) * kRingOuter);
        }
        owed += bulletsPerStep;
        Sys& sys = Sys::Instance();
        static const std::string key = "bulletFather1", path = "little/" + key;
        for (; owed >= 1; owed -= 1) {
            engine::GameObject* bullet = sys.Get(key, path, GameParentManager::bulletParent.get());
            if (!bullet) return;
            bullet->name = "1";
            heading = std::fmod(heading + 137.5f, 360.0f);
            bullet->transform->SetPosition(muzzle ? muzzle->position() : glm::vec3(0, 1, 0));
            bullet->transform->SetRotation(engine::Mathf::Euler(0, heading, 0));
            bullet->SetActive(true);
        }
    }
};

struct Battle {
    platform::FolderAssetSource assets{RINGFIRE_SOURCE_ASSETS};
    engine::ManualClock clock{std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 54)};
    engine::HeadlessDeviceInfo device;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;

    static void ResetGame() {
        FrameWork::Manager::ResetForNewWorld();
        Sys::ResetInstance();
        GameDate::ResetInstance();
        Globe::nextSceneName.clear();
    }

    enum class Stage { Waves, Boss };
    // The gunner: hero level 12 (index 11), the strongest machine gun, five bullets every 240 ms.
    static constexpr int kHeroLevel = 11;

    explicit Battle(int enemyCount, Stage kind = Stage::Waves) {
        ResetGame();
        engine::Log::SetEnabled(false);
        engine::Random::InitState(99);
        std::string error;
        store = engine::SettingsStore::Open(":memory:", &error);
        engine::Services services;
        services.settings = store.get();
        services.assets = &assets;
        services.clock = &clock;
        services.device = &device;
        services.renderer = &renderer;
        world = std::make_unique<engine::World>(services);
        GameDate& data = GameDate::Instance();
        content::RegisterAll(*world);
        data.LoadInfor();
        data.date.maxHeroLv = kHeroLevel;
        data.SaveInfor();
        if (kind == Stage::Boss) {
            // Stage 5 (the giant spider's) with every partner owned at level 30.
            data.date.nowLv = kBossStage;
            data.SaveInfor();
            for (const char* partner : {"Rex", "Bruno", "Ember", "Magma Mech", "Volt", "Whiskers"})
                store->SetInt(partner, 30);
        }
        world->LoadScene("fight1");
        for (int i = 0; i < 150 && !Sys::Instance().fightIsRun; ++i) world->Tick(kFrame);
        // The stage's own waves stop; the crowd below is the load, and the gun fires on.
        if (auto* born = world->FindObjectOfType<EnemyBorn>()) born->gameObject->SetActive(false);
        gun = world->FindObjectOfType<Gun>();
        auto* keeper = world->CreateGameObject("crowdKeeper")->AddComponent<CrowdKeeper>();
        keeper->muzzle = gun ? gun->transform : nullptr;
        keeper->bulletsPerStep = kBulletsInFlight * static_cast<float>(world->time().fixedDeltaTime) / 0.9f;
        // The stream's hits, as a battle fills its pools for its own gun when it starts.
        battle::PrewarmEffect("enemyHurtEffect", "little/enemyHurtEffect", kBulletsInFlight / 0.9f);
        Sys& sys = Sys::Instance();
        sys.enemyHp = 1000000000;
        for (int i = 0; i < enemyCount; ++i) {
            engine::GameObject* enemy =
                sys.Get("enemy", "little/enemy", GameParentManager::enemyParent.get());
            if (!enemy) break;
            float a = engine::Random::Range(0.0f, 6.2832f);
            float r = engine::Random::Range(kRingInner + 1, kRingOuter);
            enemy->transform->SetPosition({std::cos(a) * r, 0, std::sin(a) * r});
            enemy->transform->LookAt(glm::vec3(0.0f));
            enemy->SetActive(true);
            keeper->enemies.emplace_back(enemy->GetComponent<EnemyMove>());
        }
        if (kind == Stage::Boss) ReleaseBoss(*keeper);
    }
    static constexpr int kBossStage = 4;
    // The spider as the spawner releases it, too strong to die or to reach a threshold.
    void ReleaseBoss(CrowdKeeper& keeper) {
        engine::GameObject* boss =
            Sys::Instance().Get("enemy1001", "little/enemy1001", GameParentManager::enemyParent.get());
        if (!boss) return;
        boss->transform->SetPosition({0, 0, kRingOuter - 4});
        boss->transform->LookAt(glm::vec3(0.0f));
        boss->SetActive(true);
        if (auto* two = boss->GetComponent<SpecialEnemyTwo>()) two->EnemyInforGive(1001, 1000000000);
        keeper.boss = boss->transform;
    }
    int FiringPartners() const {
        int n = 0;
        for (auto* f : world->FindObjectsOfType<FriendControl>()) n += f->canAttack;
        return n;
    }
    ~Battle() {
        world.reset();
        ResetGame();
    }
    int LiveEnemies() const {
        int n = 0;
        for (auto* e : world->FindObjectsOfType<EnemyMove>()) n += e->beginMove;
        return n;
    }
    // Objects under the enemies' parent, inactive ones included: what the crowd costs in memory.
    int EnemyObjects() const {
        int n = 0;
        if (engine::Transform* parent = GameParentManager::enemyParent.get())
            for (engine::Transform* t : parent->gameObject->GetComponentsInChildren<engine::Transform>(true))
                n += t != nullptr;
        return n - 1;
    }
    // Hit points the crowd has lost so far: the bullets do reach it.
    double DamageDealt() const {
        double lost = 0;
        for (auto* e : world->FindObjectsOfType<EnemyMove>()) lost += Sys::Instance().enemyHp - e->HP;
        return lost;
    }
    int LiveBullets() const { return static_cast<int>(world->FindObjectsOfType<Bullet>().size()); }
    // Bullets of the gunner's own gun in flight (the stream's are single bullets).
    int GunBullets() const {
        const std::string shot = gun ? Gun::ShotOf(gun->attackType, gun->bulletNum).bulletKey : std::string();
        int n = 0;
        for (auto* b : world->FindObjectsOfType<Bullet>()) n += b->recycleStr == shot;
        return n;
    }
    engine::Ref<Gun> gun;
};

// The frame's processor time on this thread: what the frame costs, whatever else the machine runs.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

void WarmUp(Battle& battle);
void MeasureFrames(benchmark::State& state, Battle& battle, const char* run);

// RINGFIRE_BATTLE_LOG=FILE appends one line per measured frame: the run, the frame's
// processor time in ms, the fixed steps it ran, its heap allocations and its wall time in ms,
// to see where the slow frames come from (bench/frame_floor.py reads it).
void WriteFrameLog(const std::string& run, const std::vector<double>& cpuMs, const std::vector<int>& steps,
                   const std::vector<long long>& allocations, const std::vector<double>& wallMs) {
    const char* path = std::getenv("RINGFIRE_BATTLE_LOG");
    if (!path || !*path) return;
    std::FILE* log = std::fopen(path, "a");
    if (!log) return;
    for (size_t i = 0; i < cpuMs.size(); ++i)
        std::fprintf(log, "%s %.4f %d %lld %.4f\n", run.c_str(), cpuMs[i], steps[i], allocations[i],
                     wallMs[i]);
    std::fclose(log);
}

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    WarmUp(battle);
    MeasureFrames(state, battle, "waves");
}

void BM_BossStageFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), Battle::Stage::Boss);
    WarmUp(battle);
    MeasureFrames(state, battle, "boss");
    state.counters["partners"] = battle.FiringPartners();
    if (!battle.world->FindObjectOfType<SpecialEnemyTwo>()) state.SkipWithError("the boss is gone");
}

// The waves with the session recorder on (as every run has it, for bug reports) and the
// joystick held and turning: each frame records a pointer move, its timing and clock. The
// thumb's moves are queued outside the measured span; the frame itself must not allocate.
void BM_BattleFrameRecorded(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    auto& recorder = battle.world->GetSystem<app::SessionRecorder>();
    recorder.Start(app::RecorderSetup{"bench", {}, {}, "beingUI"});
    auto& input = battle.world->GetSystem<engine::InputSystem>();
    input.PointerDown(0, {540, 500});
    WarmUp(battle);
    long long allocations = 0, frames = 0;
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        input.PointerMove(0, glm::vec2(540, 500) + 150.0f * glm::vec2(std::cos(angle), std::sin(angle)));
        const long long before = g_allocations.load();
        battle.world->Tick(kFrame);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    std::vector<app::RecordedEvent> events;
    uint64_t lost = 0;
    state.counters["events"] = static_cast<double>(recorder.CopySince(0, events, &lost));
    if (!Sys::Instance().fightIsRun) state.SkipWithError("the fight ended during the run");
}

// Five seconds: every enemy has appeared and walks, the bullet stream is full, the effect
// pools have met their busiest moment and buffers have grown. Kept out of MeasureFrames so a
// profiler that collects inside it sees the steady fight only.
[[gnu::noinline]] void WarmUp(Battle& battle) {
    for (int i = 0; i < 300; ++i) battle.world->Tick(kFrame);
}

// RINGFIRE_BATTLE_HASH=FILE appends one fingerprint per measured frame of everything the frame
// decides: every object's activity and pose (local values and world matrix, to the bit), every
// animator's state and time, every particle. A change meant to make the frame cheaper must
// leave these lines as they were. Two more columns help where a change moves objects that do
// not take part (a model not built, a pool filled otherwise): "shown" covers the objects active
// in the hierarchy, "fight" the enemies' places, hit points, walks and animators, the kills and
// the random source.
class StateFingerprint {
  public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    void AddObject(engine::GameObject* object) {
        Add(object->name.data(), object->name.size());
        Add(object->activeSelf());
        const engine::Transform& t = *object->transform;
        Add(t.localPosition());
        Add(t.localRotation());
        Add(t.localScale());
        Add(t.localToWorldMatrix());
        if (const auto* animator = object->GetComponent<engine::Animator>()) {
            Add(animator->currentStateIndex());
            Add(animator->normalizedTime());
        }
        if (const auto* particles = object->GetComponent<engine::ParticleSystem>())
            for (const engine::Particle& p : particles->particles()) Add(p);
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 14695981039346656037ull;
};

uint64_t FingerprintOf(const engine::World& world) {
    StateFingerprint fingerprint;
    world.ForEachInHierarchy([&](engine::GameObject* object) { fingerprint.AddObject(object); });
    return fingerprint.value();
}

// The same over the objects active in the hierarchy only: what the frame shows and runs,
// whatever the pools and hidden objects hold.
uint64_t ShownFingerprintOf(const engine::World& world) {
    StateFingerprint fingerprint;
    world.ForEachInHierarchy([&](engine::GameObject* object) { fingerprint.AddObject(object); }, false);
    return fingerprint.value();
}

// The fight alone: every active enemy's place, heading, hit points, walk and animator, the kills,
// and the random source's next draw (a copy of it is drawn from, so the run is untouched).
uint64_t FightFingerprintOf(const engine::World& world) {
    StateFingerprint fingerprint;
    world.ForEachInHierarchy([&](engine::GameObject* object) {
        const auto* enemy = object->GetComponent<EnemyMove>();
        if (!enemy || !object->activeInHierarchy()) return;
        fingerprint.Add(object->transform->position());
        fingerprint.Add(object->transform->rotation());
        fingerprint.Add(enemy->HP);
        fingerprint.Add(enemy->beginMove);
        fingerprint.Add(enemy->backTime);
        if (const engine::Animator* animator = enemy->enemyAnim.get()) {
            fingerprint.Add(animator->currentStateIndex());
            fingerprint.Add(animator->normalizedTime());
        }
    });
    fingerprint.Add(Sys::Instance().deadEnemyNum);
    std::mt19937_64 random = engine::Random::Engine();
    fingerprint.Add(random());
    return fingerprint.value();
}

void MeasureFrames(benchmark::State& state, Battle& battle, const char* run) {
    const char* hashPath = std::getenv("RINGFIRE_BATTLE_HASH");
    std::FILE* hashes = hashPath && *hashPath ? std::fopen(hashPath, "a") : nullptr;
    std::vector<double> samples, cpuSamples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    cpuSamples.reserve(static_cast<size_t>(state.max_iterations));
    std::vector<int> fixedSteps;
    std::vector<long long> frameAllocs;
    fixedSteps.reserve(static_cast<size_t>(state.max_iterations));
    frameAllocs.reserve(static_cast<size_t>(state.max_iterations));
    long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        const double fixedBefore = battle.world->time().fixedTime;
        const long long frameAllocations = g_allocations.load();
        double c0 = ThreadCpuMs();
        auto t0 = std::chrono::steady_clock::now();
        battle.world->Tick(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        cpuSamples.push_back(ThreadCpuMs() - c0);
        samples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        fixedSteps.push_back(static_cast<int>(std::lround((battle.world->time().fixedTime - fixedBefore) /
                                                          battle.world->time().fixedDeltaTime)));
        frameAllocs.push_back(g_allocations.load() - frameAllocations);
        if (hashes)
            std::fprintf(hashes, "%s/%lld %zu %016llx shown %016llx fight %016llx\n", run,
                         static_cast<long long>(state.range(0)), samples.size(),
                         static_cast<unsigned long long>(FingerprintOf(*battle.world)),
                         static_cast<unsigned long long>(ShownFingerprintOf(*battle.world)),
                         static_cast<unsigned long long>(FightFingerprintOf(*battle.world)));
    }
    if (hashes) std::fclose(hashes);
    long long allocations = g_allocations.load() - allocationsBefore;
    WriteFrameLog(std::string(run) + "/" + std::to_string(state.range(0)), cpuSamples, fixedSteps,
                  frameAllocs, samples);
    state.counters["p50_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    state.counters["cpu_p50_ms"] = Percentile(cpuSamples, 0.5);
    state.counters["cpu_p99_ms"] = Percentile(cpuSamples, 0.99);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(samples.size());
    state.counters["enemies"] = battle.LiveEnemies();
    state.counters["bullets"] = battle.LiveBullets();
    state.counters["gun_bullets"] = battle.GunBullets();
    state.counters["pairs"] =
        static_cast<double>(battle.world->GetSystem<engine::PhysicsWorld>().triggerPairs().size());
    state.counters["listed_u"] = static_cast<double>(battle.world->updateListSize());
    state.counters["listed_f"] = static_cast<double>(battle.world->fixedUpdateListSize());
    state.counters["listed_l"] = static_cast<double>(battle.world->lateUpdateListSize());
    state.counters["objects"] = static_cast<double>(battle.world->objectCount());
    state.counters["enemy_objects"] = battle.EnemyObjects();
    state.counters["damage"] = battle.DamageDealt();
    if (!Sys::Instance().fightIsRun) state.SkipWithError("the fight ended during the run");
    if (battle.GunBullets() == 0) state.SkipWithError("the gunner's gun fired nothing");
    // A steady battle frame allocates nothing: not the gun's shots, not the crowd's hits.
    if (allocations > 0) state.SkipWithError("steady frames allocated");
}

// The same fixed work every "frame" (walking a megabyte and summing it, about as long as a boss
// frame), timed as the battle is: whatever spread its p99 shows over its p50 is the host's own
// (other guests, interrupts, clock changes), the floor under the battle's tail on this machine.
void BM_HostJitter(benchmark::State& state) {
    std::vector<uint32_t> memory(1u << 18);
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint32_t>(i * 2654435761u);
    std::vector<double> samples, cpuSamples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    cpuSamples.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        double c0 = ThreadCpuMs();
        auto t0 = std::chrono::steady_clock::now();
        uint64_t sum = 0;
        for (int pass = 0; pass < 10; ++pass)
            for (size_t i = 0; i < memory.size(); i += 4) sum += memory[i] * (i | 1);
        benchmark::DoNotOptimize(sum);
        auto t1 = std::chrono::steady_clock::now();
        cpuSamples.push_back(ThreadCpuMs() - c0);
        samples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    state.counters["p50_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    state.counters["cpu_p99_ms"] = Percentile(cpuSamples, 0.99);
    state.counters["p99/p50"] = Percentile(samples, 0.99) / Percentile(samples, 0.5);
}

// A save in the middle of a fight: every other frame a behaviour changes the grenade count
// through DateNumChange, as throwing a grenade does, so the record is written and the header
// told. The frames with a save are timed apart from those without, in the same run; the
// argument picks the store (0 in memory, 1 a real file with its write-ahead log).
class GrenadeSaver : public engine::Component {
  public:
    bool saveNow = false;
    int sign = -1;
    double saveCpuMs = 0;
    void Update() override {
        if (!saveNow) return;
        sign = -sign;  // one down, one back: the count stays where it was
        const double c0 = ThreadCpuMs();
        GameDate::Instance().DateNumChange(3, sign, 0);
        saveCpuMs = ThreadCpuMs() - c0;
    }
};

void BM_BattleFrameWithSave(benchmark::State& state) {
    Battle battle(300);
    std::unique_ptr<engine::SettingsStore> fileStore;
    std::string folder;
    if (state.range(0) == 1) {
        char pattern[] = "/tmp/ringfire-save-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "";
        std::string error;
        fileStore = engine::SettingsStore::Open(folder + "/settings.db", &error);
        if (!fileStore) {
            state.SkipWithError(("no settings file: " + error).c_str());
            return;
        }
        battle.world->services().settings = fileStore.get();
        GameDate::Instance().SaveInfor();
    }
    auto* saver = battle.world->CreateGameObject("grenadeSaver")->AddComponent<GrenadeSaver>();
    WarmUp(battle);
    std::vector<double> plainCpu, saveCpu, saveCall;
    long long plainAllocations = 0, saveAllocations = 0;
    for (auto _ : state) {
        saver->saveNow = !saver->saveNow;
        const long long before = g_allocations.load();
        const double c0 = ThreadCpuMs();
        battle.world->Tick(kFrame);
        const double cpu = ThreadCpuMs() - c0;
        const long long allocations = g_allocations.load() - before;
        if (saver->saveNow) {
            saveCpu.push_back(cpu);
            saveCall.push_back(saver->saveCpuMs);
            saveAllocations += allocations;
        } else {
            plainCpu.push_back(cpu);
            plainAllocations += allocations;
        }
    }
    if (plainCpu.empty() || saveCpu.empty()) return;
    state.counters["plain_cpu_p50_ms"] = Percentile(plainCpu, 0.5);
    state.counters["save_cpu_p50_ms"] = Percentile(saveCpu, 0.5);
    state.counters["save/plain"] = Percentile(saveCpu, 0.5) / Percentile(plainCpu, 0.5);
    state.counters["save_call_us"] = Percentile(saveCall, 0.5) * 1e3;
    state.counters["allocs/save"] =
        static_cast<double>(saveAllocations - plainAllocations) / static_cast<double>(saveCpu.size());
    if (!Sys::Instance().fightIsRun) state.SkipWithError("the fight ended during the run");
    battle.world->services().settings = battle.store.get();
    fileStore.reset();
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

// RINGFIRE_BATTLE_FRAMES sets the frames measured (600 by default; more for a profiler).
int MeasuredFrames() {
    const char* text = std::getenv("RINGFIRE_BATTLE_FRAMES");
    int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 600;
}
BENCHMARK(BM_BattleFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Arg(2400)
    ->Iterations(MeasuredFrames())
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BossStageFrame)->Arg(300)->Iterations(MeasuredFrames())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameRecorded)->Arg(300)->Iterations(MeasuredFrames())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostJitter)->Iterations(MeasuredFrames())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameWithSave)
    ->ArgName("file")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(MeasuredFrames())
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
