// Particle effects: presets, bursts and rate, the particle cap, where particles leave the
// emitter, the end of a one-shot effect and freezing at time scale 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// One tick is a sixtieth of a second, so Frames(30) covers the 0.5 s that a particle of the blast
// preset lives.
constexpr double kFrame = 1.0 / 60;

class ParticleSystemTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite; the preset has to be registered before a test
    // names it in Effect.
    static void SetUpTestSuite() {
        ParticleParams blast;
        blast.loop = false;
        blast.duration = 0.5f;
        // With no steady rate the burst at time 0 is the only source, which lets the tests expect
        // exactly 20 particles.
        blast.emissionRate = 0;
        blast.bursts = {{0, 20}};
        blast.lifetimeMin = blast.lifetimeMax = 0.5f;
        blast.gravity = {0, -10, 0};
        blast.maxParticles = 50;
        ParticlePresets::Register("test/blast", blast);
    }
    // Names the preset between adding the component and EndConstruction. The one-shot test counts
    // on this order: with no tick in between, it finds the preset's loop value applied and the
    // effect already playing.
    ParticleSystem* Effect(const char* preset) {
        GameObject* go = world.CreateGameObject("effect");
        world.BeginConstruction();
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->preset = preset;
        world.EndConstruction();
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    World world;
};

TEST_F(ParticleSystemTest, OneShotBurstsThenEndsWhenItsParticlesDie) {
    ParticleSystem* ps = Effect("test/blast");
    EXPECT_FALSE(ps->loop);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 20);
    Frames(10);
    for (const Particle& p : ps->particles()) EXPECT_LT(p.velocity.y, 5.0f + 1e-3f);
    // By now 36 frames, or 0.6 s, have passed: beyond both the 0.5 s duration and the 0.5 s life
    // of particles born in the first frame.
    Frames(25);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 20) << "replays from the start";
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeUpToTheCap) {
    ParticleSystem* ps = Effect("");
    ParticleParams p;
    p.emissionRate = 60;
    p.lifetimeMin = p.lifetimeMax = 10;
    p.maxParticles = 25;
    ps->SetParams(p);
    ps->Play();
    Frames(10);
    // At 60 particles a second and 60 ticks a second one is born each frame, so ten frames give
    // ten; the margin of one allows for rounding in the summed time.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    Frames(30);
    // Forty frames would have made 40 particles, and with a life of 10 s none has died yet, so
    // only the cap holds the count at 25.
    EXPECT_EQ(ps->particleCount(), 25);
    const Particle* before = ps->particles().data();
    Frames(30);
    EXPECT_EQ(ps->particles().data(), before) << "a steady effect keeps its buffer";
}

TEST_F(ParticleSystemTest, ParticlesLeaveTheEmitterWhereItStandsDownItsCone) {
    GameObject* holder = world.CreateGameObject("holder");
    holder->transform->SetPosition({3, 1, -2});
    holder->transform->SetRotation(glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(1, 1, 0))));
    ParticleSystem* ps = Effect("");
    ps->transform->SetParent(holder->transform, false);
    ps->transform->SetLocalPosition({0, 0.5f, 0});
    ParticleParams p;
    p.emissionRate = 0;
    p.coneAngle = 20;
    p.radius = 0.25f;
    p.speedMin = p.speedMax = 3;
    p.maxParticles = 30;
    ps->SetParams(p);
    // No Play and no tick takes place here, so the particles are checked exactly as they were
    // born, before gravity or drag can touch them.
    ps->Emit(40);
    ASSERT_EQ(ps->particleCount(), 30) << "the cap holds within one call";
    // Read from the world transform, which already includes the holder's offset and its tilt of 70
    // degrees; comparing with the local position would miss both.
    const glm::vec3 origin = ps->transform->position(), forward = ps->transform->forward();
    for (const Particle& particle : ps->particles()) {
        EXPECT_LE(glm::length(particle.position - origin), 0.25f + 1e-4f);
        EXPECT_NEAR(glm::length(particle.velocity), 3.0f, 1e-4f);
        EXPECT_GE(glm::dot(glm::normalize(particle.velocity), forward),
                  std::cos(glm::radians(20.0f)) - 1e-4f);
    }
}

// A step moves, fades and grows every particle by the plain vector sums, to the bit, and takes
// the dead out by moving the last particle into their place.
TEST_F(ParticleSystemTest, AStepIsThePlainArithmeticToTheBit) {
    ParticleSystem* ps = Effect("");
    ParticleParams p;
    p.emissionRate = 0;
    p.lifetimeMin = 0.05f;
    p.lifetimeMax = 0.6f;
    p.speedMin = 1;
    p.speedMax = 7;
    p.gravity = {0.5f, -9.8f, 0.25f};
    p.drag = 0.7f;
    p.sizeStart = 0.2f;
    p.sizeEnd = 1.3f;
    p.colorStart = {1, 0.5f, 0.25f, 1};
    p.colorEnd = {0.1f, 0.9f, 0.3f, 0};
    p.maxParticles = 64;
    ps->SetParams(p);
    ps->Emit(64);
    const float dt = 0.1f;
    for (int step = 0; step < 4; ++step) {
        // Each step starts from the system's real particles, so the expected copy is never more
        // than one step ahead and differences cannot pile up.
        std::vector<Particle> expected = ps->particles();
        // Here 1 - 0.7 * 0.1 gives 0.93; the floor at zero keeps a strong drag or a long step from
        // turning the velocity round.
        const float damping = std::max(0.0f, 1.0f - p.drag * dt);
        size_t count = expected.size();
        for (size_t i = 0; i < count;) {
            Particle& q = expected[i];
            q.age += dt;
            if (q.age >= q.lifetime) {
                // The particle moved in has not been aged yet, so i stays put and the next pass
                // handles it. If the dead one was the last, it is copied onto itself and the loop
                // ends.
                q = expected[--count];
                continue;
            }
            // Velocity changes before position, and position uses the new velocity; swapping the
            // two lines would give other bits.
            q.velocity = (q.velocity + p.gravity * dt) * damping;
            q.position += q.velocity * dt;
            const float t = q.age / q.lifetime;
            q.size = p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
            q.color = p.colorStart + (p.colorEnd - p.colorStart) * t;
            ++i;
        }
        expected.resize(count);
        ps->Simulate(dt);
        ASSERT_EQ(ps->particles().size(), expected.size()) << "step " << step;
        // Comparing raw bytes also checks the order of the particles, so the way dead ones are
        // replaced counts as much as the sums.
        EXPECT_EQ(std::memcmp(ps->particles().data(), expected.data(), expected.size() * sizeof(Particle)), 0)
            << "step " << step;
    }
    EXPECT_LT(ps->particleCount(), 64) << "some particles died on the way";
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesAndStopCanClear) {
    ParticleSystem* ps = Effect("test/blast");
    Frames(1);
    world.time().timeScale = 0;
    // A full second of ticks would outlast the 0.5 s life twice over, so 20 survivors show that no
    // particle aged.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->ApplyPreset("no/such/effect"));
}

}  // namespace
