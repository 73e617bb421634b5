// Shared battle steps.
#include "game/battle/enemies/BattleEffects.h"

#include <charconv>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/battle/enemies/AllEffect.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"

namespace battle {

namespace {

// The pool hands an object out only while two or more wait.
bool PoolIsDry(Sys& sys, const std::string& key) {
    auto it = sys.recyclePool.find(key);
    return it == sys.recyclePool.end() || it->second.size() < 2;
}

// A pool of pure effects that ran dry grows by a quarter of the copies made so far, not by one
// at a time: every new busiest moment would otherwise build an effect in the middle of a
// fight, so the pools settle after a few busy moments and a steady battle builds none. Effects
// with behaviours of their own (a grenade's blast) grow only as they are asked for.
void AddSpareEffects(Sys& sys, const std::string& key, const std::string& path, engine::Transform* parent,
                     const engine::GameObject& taken) {
    if (!parent || !taken.GetComponent<AllEffect>() || taken.GetComponentInChildren<engine::Collider>(true))
        return;
    int made = 0;
    for (const engine::Transform* child : parent->children()) made += child->gameObject->name == taken.name;
    for (int i = 0; i < made / 4; ++i) {
        engine::GameObject* spare = engine::Instantiate(path, parent);
        if (!spare) return;
        sys.Recycle(key, spare);
    }
}

}  // namespace

engine::GameObject* ShowEffectFrom(const std::string& key, const std::string& path, const glm::vec3& position,
                                   const glm::quat& rotation) {
    Sys& sys = Sys::Instance();
    engine::Transform* parent = GameParentManager::effectParent.get();
    const bool dry = PoolIsDry(sys, key);
    engine::GameObject* effect = sys.Get(key, path, parent);
    if (!effect) return nullptr;
    if (dry) AddSpareEffects(sys, key, path, parent, *effect);
    effect->transform->SetPosition(position);
    effect->transform->SetRotation(rotation);
    effect->SetActive(true);
    return effect;
}

engine::GameObject* ShowEffect(const std::string& key, const glm::vec3& position, const glm::quat& rotation) {
    // Each effect's path is made once: a hit in a steady battle allocates nothing.
    static std::map<std::string, std::string, std::less<>> paths;
    auto it = paths.find(key);
    if (it == paths.end()) it = paths.emplace(key, "little/" + key).first;
    return ShowEffectFrom(key, it->second, position, rotation);
}

void PlaySound(int clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayNoLoopMusic(clip, volume);
}

float HeadingOf(const glm::vec3& d) {
    const float angle = engine::Mathf::Angle(glm::vec3(0, 0, 1), d);
    return d.x < 0 ? -angle : angle;
}

int DamageFromName(const std::string& name) {
    int value = 0;
    const char* begin = name.data();
    std::from_chars(begin, begin + name.size(), value);
    return value;
}

}  // namespace battle
