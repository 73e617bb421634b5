// The moving trigger volumes of the world and broadphase benchmarks: a battle-sized arena of
// boxes and spheres bouncing off its walls, and the bounds they sweep through, so every
// broadphase is timed on the same bodies and the same motion.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/SphereCollider.h"

namespace bench {

using engine::Aabb;
using engine::BoxCollider;
using engine::Collider;
using engine::Component;
using engine::GameObject;
namespace Mathf = engine::Mathf;
using engine::Random;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::World;

// A 40 m square arena holds 300 volumes; bigger counts get a bigger arena at the same density.
inline float ArenaHalf(int triggers) {
    return 20.0f * std::sqrt(static_cast<float>(triggers) / 300.0f);
}

// The cheapest behaviour that still gets its Update called.
class Idle : public Component {
  public:
    int frames = 0;
    void Update() override { ++frames; }
};

// Keeps a body inside the arena by bouncing it off the walls.
class Bounce : public Component {
  public:
    Rigidbody* body = nullptr;
    float arenaHalf = 20.0f;
    void Start() override { body = gameObject->GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        glm::vec3 p = transform->position();
        if ((p.x > arenaHalf && body->velocity.x > 0) || (p.x < -arenaHalf && body->velocity.x < 0))
            body->velocity.x = -body->velocity.x;
        if ((p.z > arenaHalf && body->velocity.z > 0) || (p.z < -arenaHalf && body->velocity.z < 0))
            body->velocity.z = -body->velocity.z;
    }
};

class TriggerCount : public Component {
  public:
    long long events = 0;
    void OnTriggerEnter(Collider*) override { ++events; }
    void OnTriggerStay(Collider*) override { ++events; }
    void OnTriggerExit(Collider*) override { ++events; }
};

inline void BuildBattle(World& world, int idleObjects, int triggers) {
    Random::InitState(1234);
    const float half = ArenaHalf(triggers);
    for (int i = 0; i < idleObjects; ++i)
        world.CreateGameObject("idle" + std::to_string(i))->AddComponent<Idle>();
    for (int i = 0; i < triggers; ++i) {
        GameObject* go = world.CreateGameObject("volume" + std::to_string(i));
        go->transform->SetPosition({Random::Range(-half, half), 0, Random::Range(-half, half)});
        go->transform->SetRotation(Mathf::Euler(0, Random::Range(0.0f, 360.0f), 0));
        auto* body = go->AddComponent<Rigidbody>();
        body->velocity = {Random::Range(-6.0f, 6.0f), 0, Random::Range(-6.0f, 6.0f)};
        Collider* collider = nullptr;
        if (i % 3 == 0) {
            auto* box = go->AddComponent<BoxCollider>();
            box->size = {Random::Range(0.5f, 2.0f), 1.0f, Random::Range(0.5f, 2.0f)};
            collider = box;
        } else {
            auto* sphere = go->AddComponent<SphereCollider>();
            sphere->radius = Random::Range(0.3f, 1.0f);
            collider = sphere;
        }
        collider->isTrigger = true;
        go->AddComponent<Bounce>()->arenaHalf = half;
        go->AddComponent<TriggerCount>();
    }
}

// The volumes' bounds frame by frame at 60 frames a second, starting after one second of
// motion: frames[0] is what the broadphase sees one second in, frames[k] k frames later.
inline std::vector<std::vector<Aabb>> BattleMotion(int triggers, int frameCount) {
    World world;
    BuildBattle(world, 0, triggers);
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60);
    std::vector<Collider*> colliders = world.FindObjectsOfType<Collider>();
    std::vector<std::vector<Aabb>> frames(static_cast<size_t>(frameCount));
    for (auto& frame : frames) {
        frame.reserve(colliders.size());
        for (Collider* collider : colliders) frame.push_back(collider->bounds());
        world.Tick(1.0 / 60);
    }
    return frames;
}

// The frame of a recorded motion that call k sees when the motion is played forth and back, so
// the bodies never jump.
inline size_t MotionFrameAt(int64_t call, int frameCount) {
    const int64_t period = 2 * (frameCount - 1);
    const int64_t k = period > 0 ? call % period : 0;
    return static_cast<size_t>(k < frameCount ? k : period - k);
}

}  // namespace bench
