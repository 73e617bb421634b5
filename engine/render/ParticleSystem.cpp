// CPU particle simulation and the preset registry.
#include "engine/render/ParticleSystem.h"

#include <math.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Lanes.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::map<std::string, ParticleParams, std::less<>>& Presets() {
    static std::map<std::string, ParticleParams, std::less<>> presets;
    return presets;
}

// Both at once, for the angles particles leave at (0 to two pi), where the pair gives the same
// bits as the two functions apart.
struct SineCosine {
    float sin, cos;
};
SineCosine SineCosineOf(float angle) {
    SineCosine out;
    ::sincosf(angle, &out.sin, &out.cos);
    return out;
}

// The simulation stores four lanes at the position, then the velocity, then the colour: the
// first two run one float into the field after them, which the next store puts right.
static_assert(offsetof(Particle, velocity) == offsetof(Particle, position) + 3 * sizeof(float));
static_assert(offsetof(Particle, color) == offsetof(Particle, velocity) + 3 * sizeof(float));
static_assert(offsetof(Particle, size) == offsetof(Particle, color) + 4 * sizeof(float));

// Effects draw from their own generators, not the game's seeded random source, so adding or
// changing an effect never shifts the random numbers the game plays with.
uint32_t g_seedSequence = 0x9E3779B9u;

}  // namespace

void ParticlePresets::Register(std::string name, ParticleParams params) {
    Presets()[std::move(name)] = std::move(params);
}

const ParticleParams* ParticlePresets::Find(std::string_view name) {
    auto it = Presets().find(name);
    return it == Presets().end() ? nullptr : &it->second;
}

std::vector<std::string> ParticlePresets::Names() {
    std::vector<std::string> out;
    for (auto& [name, params] : Presets()) out.push_back(name);
    return out;
}

bool ParticleSystem::ApplyPreset(std::string_view name) {
    const ParticleParams* p = ParticlePresets::Find(name);
    if (!p) {
        Log::Warn("particle preset '{}' is not registered", name);
        return false;
    }
    preset = std::string(name);
    appliedPreset_ = preset;
    SetParams(*p);
    return true;
}

void ParticleSystem::SetParams(const ParticleParams& p) {
    params = p;
    params.maxParticles = std::clamp(params.maxParticles, 0, ParticleParams::kMostParticles);
    loop = p.loop;
    duration = p.duration;
    if (static_cast<int>(particles_.size()) > params.maxParticles) particles_.resize(params.maxParticles);
    particles_.reserve(params.maxParticles);
}

void ParticleSystem::Awake() {
    rng_ = (g_seedSequence += 0x6D2B79F5u) | 1u;
    // A preset applied before waking (by a prefab, with fields set over it) is not re-read.
    if (preset.empty() || preset == appliedPreset_ || !ApplyPreset(preset)) SetParams(params);
}

void ParticleSystem::OnEnable() {
    if (params.playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
    // A spent effect that has stopped has nothing to do, whatever the time did: most of a
    // battle's pooled effects, between their shots.
    if (!playing_ && !emitting_ && particles_.empty()) return;
    Simulate(static_cast<float>(Time::deltaTime()));
}

void ParticleSystem::Play() {
    if (particles_.capacity() < static_cast<size_t>(params.maxParticles))
        particles_.reserve(params.maxParticles);
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emissionCarry_ = 0;
    delayLeft_ = params.startDelay;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const int room = params.maxParticles - static_cast<int>(particles_.size());
    const int spawned = std::min(count, room);
    if (spawned <= 0) return;
    // The emitter holds still while it emits: its pose and the cone's edge are read once.
    const Emitter from{transform->position(), transform->rotation(),
                       std::cos(params.coneAngle * Mathf::Deg2Rad)};
    for (int i = 0; i < spawned; ++i) Spawn(from);
}

float ParticleSystem::RandomRange(float lo, float hi) {
    // xorshift32: tiny, fast and plenty for visual noise.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    float unit = static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * unit;
}

void ParticleSystem::Spawn(const Emitter& from) {
    glm::vec3 localPos{0.0f}, localDir{0, 0, 1};
    float phi = RandomRange(0, 2 * Mathf::PI);
    if (params.shape == ParticleShape::Cone) {
        // Directions spread evenly over the cone's solid angle, from a disc at its base.
        float cosTheta = RandomRange(from.coneCos, 1.0f);
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const SineCosine turn = SineCosineOf(phi);
        localDir = {sinTheta * turn.cos, sinTheta * turn.sin, cosTheta};
        float r = params.radius * std::sqrt(RandomRange(0, 1));
        const SineCosine disc = SineCosineOf(RandomRange(0, 2 * Mathf::PI));
        localPos = {r * disc.cos, r * disc.sin, 0};
    } else {
        float z = RandomRange(-1, 1);
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        const SineCosine turn = SineCosineOf(phi);
        localDir = {s * turn.cos, s * turn.sin, z};
        localPos = localDir * params.radius * std::cbrt(RandomRange(0, 1));
    }
    Particle p;
    p.position = from.position + from.rotation * localPos;
    p.velocity = from.rotation * localDir * RandomRange(params.speedMin, params.speedMax);
    p.lifetime = std::max(1e-3f, RandomRange(params.lifetimeMin, params.lifetimeMax));
    p.size = params.sizeStart;
    p.color = params.colorStart;
    particles_.push_back(p);
}

void ParticleSystem::EmitOverCycle(float from, float to) {
    for (const ParticleBurst& b : params.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    emissionCarry_ += params.emissionRate * (to - from);
    int owed = static_cast<int>(emissionCarry_);
    emissionCarry_ -= static_cast<float>(owed);
    if (owed > 0) Emit(owed);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Most effects of a battle sit spent between shots: nothing to move, nothing to emit.
    if (particles_.empty() && !emitting_) {
        playing_ = false;
        return;
    }
    // Age and move; dead particles are swapped out so the buffer stays packed.
    const float damping = std::max(0.0f, 1.0f - params.drag * dt);
    const glm::vec3 fall = params.gravity * dt;
    const float sizeStart = params.sizeStart, sizeChange = params.sizeEnd - params.sizeStart;
    const Lanes colorStart = LanesOf(params.colorStart),
                colorChange = LanesOf(params.colorEnd - params.colorStart);
    const Lanes fallLanes = {fall.x, fall.y, fall.z, 0}, dampingLanes = {damping, damping, damping, damping},
                dtLanes = {dt, dt, dt, dt};
    Particle* next = particles_.data();
    Particle* end = next + particles_.size();
    while (next < end) {
        Particle& p = *next;
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = *--end;
            continue;
        }
        // The same sums and products as the vector forms, four lanes at once.
        const Lanes velocity = (LoadLanes(&p.velocity.x) + fallLanes) * dampingLanes;
        StoreLanes(&p.position.x, LoadLanes(&p.position.x) + velocity * dtLanes);
        StoreLanes(&p.velocity.x, velocity);
        const float t = p.age / p.lifetime;
        StoreLanes(&p.color.x, colorStart + colorChange * t);
        p.size = sizeStart + sizeChange * t;
        ++next;
    }
    particles_.resize(static_cast<size_t>(end - particles_.data()));

    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        if (step > 0) {
            float from = cycleTime_;
            cycleTime_ += step;
            while (duration > 0 && cycleTime_ >= duration) {
                EmitOverCycle(from, duration);
                cycleTime_ -= duration;
                from = 0;
                if (!loop) {
                    emitting_ = false;
                    cycleTime_ = duration;
                    break;
                }
            }
            if (emitting_) EmitOverCycle(from, cycleTime_);
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
