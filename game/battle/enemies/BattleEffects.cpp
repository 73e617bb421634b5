// Shared battle steps.
#include "game/battle/enemies/BattleEffects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/battle/enemies/AllEffect.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"

namespace battle {

engine::GameObject* ShowEffectFrom(const std::string& key, const std::string& path, const glm::vec3& position,
                                   const glm::quat& rotation) {
    engine::GameObject* effect = Sys::Instance().Get(key, path, GameParentManager::effectParent.get());
    if (!effect) return nullptr;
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

engine::GameObject* ShowEffectByPath(const std::string& path, const glm::vec3& position,
                                     const glm::quat& rotation) {
    // Each effect's pool key is made once: a hit in a steady battle allocates nothing.
    static std::map<std::string, std::string, std::less<>> keys;
    auto it = keys.find(path);
    if (it == keys.end()) it = keys.emplace(path, game::PoolKeyOf(path)).first;
    return ShowEffectFrom(it->second, path, position, rotation);
}

const GunKind* GunnerGun() {
    return GameDate::Instance().kinds.guns.Find(Sys::Instance().attackType);
}

const BulletKind* BulletKindOf(const std::string& tag) {
    return GameDate::Instance().kinds.guns.FindBullet(tag);
}

void PlayHitSound(const BulletKind& bullet) {
    if (bullet.hitSound != 0) PlaySound(static_cast<FrameWork::SoundClip>(bullet.hitSound));
}

float ShotsPerSecond(float interval) {
    constexpr int kUsualFrameRate = 60;  // when the frame rate is left unlimited
    const int rate = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : kUsualFrameRate;
    const float frame = 1.0f / static_cast<float>(rate);
    return interval > 0 ? 1.0f / std::max(interval, frame) : 0.0f;
}

int PrewarmEffect(const std::string& key, const std::string& path, float perSecond) {
    engine::Transform* parent = GameParentManager::effectParent.get();
    if (!parent || perSecond <= 0) return 0;
    Sys& sys = Sys::Instance();
    auto waiting = [&] {
        auto it = sys.recyclePool.find(key);
        return it == sys.recyclePool.end() ? 0 : static_cast<int>(it->second.size());
    };
    // The first copy says how long one lasts; only effects that put themselves away are
    // made ahead (a grenade's blast acts when it appears).
    engine::GameObject* first = engine::Instantiate(path, parent);
    if (!first) return 0;
    const AllEffect* effect = first->GetComponent<AllEffect>();
    if (!effect || first->GetComponentInChildren<engine::Collider>(true)) {
        engine::Destroy(first);
        return 0;
    }
    // An effect goes back in the first frame after its time is up (a few frames late when
    // frames are slow), and the pool hands out its oldest copy only while another waits.
    // Several sources of the same effect (the gun and partners) each add their own share.
    constexpr float kReturnSlack = 0.1f;
    const int before = waiting();
    const int share = static_cast<int>(std::ceil(perSecond * (effect->needTime + kReturnSlack)));
    const int wanted = before + share + (before == 0 ? 2 : 0);
    sys.Adopt(key, first);
    while (waiting() < wanted)
        if (!sys.Reload(key, path, parent)) break;
    return waiting();
}

void PlaySound(FrameWork::SoundClip clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayNoLoopMusic(clip, volume);
}

void StopGunLoops() {
    AudioManager* audio = AudioManager::Instance.get();
    if (!audio) return;
    for (int clip : GameDate::Instance().kinds.guns.LoopSounds()) audio->StopLoopMusic(clip);
}

float HeadingOf(const glm::vec3& d) {
    // The angle from world forward, as Mathf::Angle gives it: forward's own dot is exactly 1,
    // and its dot with d is d.z after the zeros (or NaNs) of d.x and d.y times 0.
    const float denom = std::sqrt(glm::dot(d, d));
    const float cosine = (0.0f * d.x + 0.0f * d.y) + d.z;
    const float angle = denom < 1e-15f ? 0.0f
                                       : std::acos(engine::Mathf::Clamp(cosine / denom, -1.0f, 1.0f)) *
                                             engine::Mathf::Rad2Deg;
    return d.x < 0 ? -angle : angle;
}

int DamageFromName(const std::string& name) {
    int value = 0;
    const char* begin = name.data();
    std::from_chars(begin, begin + name.size(), value);
    return value;
}

}  // namespace battle
