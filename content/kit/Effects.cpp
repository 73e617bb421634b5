// Particle presets: short bursts for impacts and puffs, loops for fire and crackling sparks.
#include "content/kit/Effects.h"

#include <utility>

#include "engine/render/ParticleSystem.h"

namespace content::kit {

namespace {

using engine::ParticleParams;
using engine::ParticleShape;

glm::vec4 Rgba(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}

ParticleParams Burst(int count, float lifeMin, float lifeMax, float speedMin, float speedMax) {
    ParticleParams p;
    p.loop = false;
    p.duration = lifeMax;
    p.emissionRate = 0;
    p.bursts = {{0, count}};
    p.lifetimeMin = lifeMin;
    p.lifetimeMax = lifeMax;
    p.speedMin = speedMin;
    p.speedMax = speedMax;
    p.maxParticles = count;
    return p;
}

ParticleParams MuzzleFlash() {
    ParticleParams p = Burst(8, 0.05f, 0.09f, 2, 6);
    p.coneAngle = 18;
    p.sizeStart = 0.35f;
    p.sizeEnd = 0.1f;
    p.colorStart = Rgba(1, 0.95f, 0.55f);
    p.colorEnd = Rgba(1, 0.5f, 0.1f, 0);
    p.additive = true;
    return p;
}

// Green zombie goo thrown back against the shot.
ParticleParams GooHit() {
    ParticleParams p = Burst(12, 0.25f, 0.45f, 2, 4.5f);
    p.coneAngle = 55;
    p.sizeStart = 0.16f;
    p.sizeEnd = 0.05f;
    p.gravity = {0, -9, 0};
    p.colorStart = Rgba(0.45f, 0.85f, 0.2f);
    p.colorEnd = Rgba(0.25f, 0.5f, 0.1f, 0);
    return p;
}

ParticleParams DeathPuff() {
    ParticleParams p = Burst(16, 0.4f, 0.7f, 0.8f, 2.2f);
    p.shape = ParticleShape::Sphere;
    p.radius = 0.3f;
    p.sizeStart = 0.5f;
    p.sizeEnd = 0.9f;
    p.drag = 2.5f;
    p.gravity = {0, 1.2f, 0};
    p.colorStart = Rgba(0.6f, 0.75f, 0.45f, 0.85f);
    p.colorEnd = Rgba(0.4f, 0.45f, 0.35f, 0);
    return p;
}

// Clods of earth thrown up where a zombie climbs out of the ground.
ParticleParams SpawnDirt() {
    ParticleParams p = Burst(18, 0.5f, 0.9f, 2.5f, 4.5f);
    p.coneAngle = 35;
    p.radius = 0.4f;
    p.sizeStart = 0.22f;
    p.sizeEnd = 0.12f;
    p.gravity = {0, -12, 0};
    p.colorStart = Rgba(0.45f, 0.32f, 0.2f);
    p.colorEnd = Rgba(0.35f, 0.25f, 0.15f, 0);
    return p;
}

ParticleParams Explosion() {
    ParticleParams p = Burst(40, 0.35f, 0.8f, 3, 8);
    p.shape = ParticleShape::Sphere;
    p.radius = 0.3f;
    p.sizeStart = 1.0f;
    p.sizeEnd = 0.3f;
    p.drag = 3;
    p.gravity = {0, 2, 0};
    p.colorStart = Rgba(1, 0.85f, 0.3f);
    p.colorEnd = Rgba(0.6f, 0.15f, 0.05f, 0);
    p.additive = true;
    return p;
}

ParticleParams CoinSparkle() {
    ParticleParams p = Burst(14, 0.3f, 0.6f, 1, 3);
    p.shape = ParticleShape::Sphere;
    p.radius = 0.2f;
    p.sizeStart = 0.18f;
    p.sizeEnd = 0.02f;
    p.drag = 2;
    p.colorStart = Rgba(1, 0.95f, 0.5f);
    p.colorEnd = Rgba(1, 0.8f, 0.2f, 0);
    p.additive = true;
    return p;
}

// The flamethrower's stream: a steady cone of growing, cooling flame.
ParticleParams FireStream() {
    ParticleParams p;
    p.loop = true;
    p.duration = 1;
    p.emissionRate = 70;
    p.lifetimeMin = 0.35f;
    p.lifetimeMax = 0.55f;
    p.speedMin = 7;
    p.speedMax = 9;
    p.coneAngle = 9;
    p.radius = 0.05f;
    p.sizeStart = 0.25f;
    p.sizeEnd = 0.7f;
    p.gravity = {0, 1.5f, 0};
    p.colorStart = Rgba(1, 0.75f, 0.25f, 0.9f);
    p.colorEnd = Rgba(0.9f, 0.2f, 0.05f, 0);
    p.maxParticles = 48;
    p.additive = true;
    return p;
}

ParticleParams FireHit() {
    ParticleParams p = Burst(10, 0.25f, 0.5f, 1, 2.5f);
    p.shape = ParticleShape::Sphere;
    p.radius = 0.25f;
    p.sizeStart = 0.4f;
    p.sizeEnd = 0.1f;
    p.gravity = {0, 3, 0};
    p.colorStart = Rgba(1, 0.7f, 0.2f);
    p.colorEnd = Rgba(0.8f, 0.15f, 0.05f, 0);
    p.additive = true;
    return p;
}

// A zombie burnt up: a column of flame and soot.
ParticleParams FireDeath() {
    ParticleParams p = Burst(24, 0.5f, 0.9f, 1, 2.5f);
    p.coneAngle = 20;
    p.radius = 0.4f;
    p.sizeStart = 0.6f;
    p.sizeEnd = 0.2f;
    p.gravity = {0, 3, 0};
    p.colorStart = Rgba(1, 0.6f, 0.15f);
    p.colorEnd = Rgba(0.2f, 0.15f, 0.1f, 0);
    return p;
}

ParticleParams LightningSparks(bool loop) {
    ParticleParams p = Burst(16, 0.1f, 0.25f, 4, 9);
    p.shape = ParticleShape::Sphere;
    p.radius = 0.15f;
    p.sizeStart = 0.14f;
    p.sizeEnd = 0.02f;
    p.colorStart = Rgba(0.85f, 1, 1);
    p.colorEnd = Rgba(0.3f, 0.6f, 1, 0);
    p.additive = true;
    if (loop) {
        p.loop = true;
        p.duration = 0.5f;
        p.bursts = {{0, 6}, {0.25f, 6}};
        p.maxParticles = 24;
    }
    return p;
}

// The chain link between two enemies: a fast thin stream of sparks along the emitter's forward.
ParticleParams LightningLink() {
    ParticleParams p = Burst(20, 0.12f, 0.2f, 15, 25);
    p.coneAngle = 2;
    p.sizeStart = 0.18f;
    p.sizeEnd = 0.05f;
    p.colorStart = Rgba(0.9f, 1, 1);
    p.colorEnd = Rgba(0.4f, 0.7f, 1, 0);
    p.additive = true;
    return p;
}

std::vector<std::pair<std::string, ParticleParams>> Presets() {
    return {
        {"muzzleFlash", MuzzleFlash()},
        {"普通机关枪特效", MuzzleFlash()},
        {"gooHit", GooHit()},
        {"enemyHurtEffect", GooHit()},
        {"deathPuff", DeathPuff()},
        {"enemyDeadEffect", DeathPuff()},
        {"bornEffect", SpawnDirt()},
        {"spawnDirt", SpawnDirt()},
        {"explosion", Explosion()},
        {"boob_big_new", Explosion()},
        {"coinSparkle", CoinSparkle()},
        {"fire", FireStream()},
        {"喷火枪_主角", FireStream()},
        {"fireHit", FireHit()},
        {"喷火受击", FireHit()},
        {"fireDeath", FireDeath()},
        {"喷火枪死亡", FireDeath()},
        {"lightningSparks", LightningSparks(true)},
        {"雷电枪", LightningSparks(false)},
        {"lightningHit", LightningSparks(false)},
        {"雷击受击", LightningSparks(false)},
        {"lightningLink", LightningLink()},
        {"雷电枪链接雷电", LightningLink()},
    };
}

}  // namespace

std::vector<std::string> EffectPresetNames() {
    std::vector<std::string> out;
    for (auto& [name, params] : Presets()) out.push_back(name);
    return out;
}

void RegisterEffects() {
    for (auto& [name, params] : Presets()) engine::ParticlePresets::Register(name, std::move(params));
}

}  // namespace content::kit
