// Particle effects simulated on the CPU, so the renderer only draws the live particles as
// camera-facing quads. Effects are described by data (ParticleParams) registered under a
// name; a ParticleSystem names its preset and copies it when it wakes.
//
// Particles live in world space in a buffer reserved for maxParticles, so a playing effect
// allocates nothing per frame. Simulation runs in LateUpdate on scaled time: a paused game
// freezes its effects.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class ParticleShape { Cone, Sphere };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

// One effect as data. Ranges pick uniformly per particle.
struct ParticleParams {
    float duration = 1.0f;  // length of one emission cycle, seconds
    bool loop = true;
    float startDelay = 0;
    float emissionRate = 10;  // particles per second over the cycle
    std::vector<ParticleBurst> bursts;
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
    float speedMin = 5.0f, speedMax = 5.0f;
    float sizeStart = 1.0f, sizeEnd = 1.0f;            // size over life, linear
    glm::vec4 colorStart{1.0f}, colorEnd{1, 1, 1, 0};  // colour over life, linear
    glm::vec3 gravity{0.0f};                           // world acceleration
    float drag = 0;                                    // fraction of speed lost per second
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25.0f;  // degrees from the emitter's forward
    float radius = 0.1f;      // emission area radius (cone base or sphere)
    int maxParticles = 100;
    // What one emitter may hold: a little more than the busiest effect needs, and a bound on
    // what a preset can make it reserve.
    static constexpr int kMostParticles = 10000;
    bool playOnAwake = true;
    bool additive = false;  // blend mode for the renderer
    std::string texture;    // sprite name, "" = soft round dot
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class AssetSource;

// Named effect descriptions, read at start-up from the effect files.
class ParticlePresets {
  public:
    static void Register(std::string name, ParticleParams params);
    static const ParticleParams* Find(std::string_view name);  // null when unknown
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();  // sorted

    // Reads one preset file's text and registers it under each of its "names"; false with
    // the errors appended (naming file and field) when it is malformed.
    static bool LoadText(std::string_view text, const std::string& fileName,
                         std::vector<std::string>& errors);
    // Reads every file listed by the index ({"effects": ["muzzleFlash.json", ...]}); returns
    // the errors met, empty when all loaded.
    static std::vector<std::string> LoadAll(const AssetSource& assets,
                                            const std::string& indexPath = "effects/index.json");
};

class ParticleSystem : public Component {
  public:
    std::string preset;  // applied on Awake when set
    ParticleParams params;
    bool loop = true;
    float duration = 1.0f;

    // Copies a registered preset into params, loop and duration; false (logged) if unknown.
    bool ApplyPreset(std::string_view name);
    // Copies params in and sizes the buffer.
    void SetParams(const ParticleParams& p);

    // Starts (or restarts) the emission cycle; live particles stay.
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Spawns count particles at once, playing or not (capped by maxParticles).
    void Emit(int count);
    void Clear();
    // Emitting, or still showing particles of a cycle that has not been stopped.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return cycleTime_; }  // seconds into the current cycle

    // Advances by dt seconds; LateUpdate calls it with the scaled frame time.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "ParticleSystem"; }

  private:
    struct Emitter {
        glm::vec3 position;
        glm::quat rotation;
        float coneCos;  // of the cone's half-angle
    };
    void Spawn(const Emitter& from);
    float RandomRange(float lo, float hi);
    void EmitOverCycle(float from, float to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float delayLeft_ = 0;
    float emissionCarry_ = 0;  // fractional particles owed by the rate
    uint32_t rng_ = 0;
    std::string appliedPreset_;  // the preset params came from, so Awake keeps later changes
};

}  // namespace engine
