// Particle effects: presets, bursts and rate, the particle cap, the end of a one-shot
// effect and freezing at time scale 0.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

class ParticleSystemTest : public ::testing::Test {
  protected:
    // Presets are looked up by name without a World, so registering once serves the whole suite
    // while each test builds its own World.
    static void SetUpTestSuite() {
        ParticleParams blast;
        blast.loop = false;
        blast.duration = 0.5f;
        blast.emissionRate = 0;
        blast.bursts = {{0, 20}};
        blast.lifetimeMin = blast.lifetimeMax = 0.5f;
        blast.gravity = {0, -10, 0};
        blast.maxParticles = 50;
        ParticlePresets::Register("test/blast", blast);
    }
    // The preset is assigned between BeginConstruction and EndConstruction, so it is in place when
    // the component wakes. The tests rely on that: they read loop and isPlaying before any tick.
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
    // 1 + 10 + 25 = 36 frames are 0.6 s, past both the 0.5 s duration and the 0.5 s lifetime.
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
    // 60 per second over 10 frames of 1/60 s is one a frame; the tolerance allows for rounding at
    // the edges.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    // 40 frames would emit 40, and with a 10 s lifetime none has died, so only the cap explains
    // 25.
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 25);
    const Particle* before = ps->particles().data();
    Frames(30);
    EXPECT_EQ(ps->particles().data(), before) << "a steady effect keeps its buffer";
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesAndStopCanClear) {
    ParticleSystem* ps = Effect("test/blast");
    Frames(1);
    world.time().timeScale = 0;
    // At normal speed 60 frames are 1 s, twice the lifetime, and nothing would be left.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->ApplyPreset("no/such/effect"));
}

}  // namespace
