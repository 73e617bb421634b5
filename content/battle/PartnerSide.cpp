// The partners' side of every battle scene: one slot per partner of the table around the
// gunner. (The partners' shots and barrel effects, the special groups, bosses and their
// effects are prefabs.)
#include <cmath>
#include <string>

#include "content/battle/BattleSceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/player/FriendControl.h"
#include "game/core/GameLayers.h"
#include "game/data/GameDate.h"

namespace content::battle {

namespace {

using engine::GameObject;
using engine::Transform;

// The partners stand close around the gunner, at his sides and behind him, so that from the
// battle camera none of them hides the ring the enemies come from, and each one's sight
// covers the same ground the gunner's gun does.
constexpr float kSlotRadius = 3.4f;
// Actors are drawn twice life size on the arena; partners a little smaller, so the gunner
// stays the figure in the middle.
constexpr float kPartnerScale = 1.5f;
constexpr float kSlotHeadings[] = {-75, 75, -120, 120, -160, 160};  // degrees from straight ahead (+z)

Transform* FindDeep(Transform* t, std::string_view name) {
    if (t->gameObject->name == name) return t;
    for (Transform* child : t->children())
        if (Transform* found = FindDeep(child, name)) return found;
    return nullptr;
}

// The partner's own firing effects at its barrel (prefabs): a steady muzzle flicker for guns,
// a flash per fire shot.
engine::ParticleSystem* BarrelEffect(engine::World& world, const char* path, Transform* barrel) {
    GameObject* effect = world.Instantiate(path, barrel);
    return effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
}

GameObject* BuildSlot(engine::World& world, Transform* parent, int friendId) {
    GameObject* slot = world.CreateGameObject("friendSlot" + std::to_string(friendId), parent);
    slot->layer = GameLayer::kFriendSight;
    const float heading = kSlotHeadings[friendId % 6] * engine::Mathf::Deg2Rad;
    const float ring =
        kSlotRadius + static_cast<float>(friendId / 6) * 1.5f;  // a seventh partner and on: one ring out
    slot->transform->SetPosition({std::sin(heading) * ring, 0, std::cos(heading) * ring});
    slot->transform->SetRotation(engine::Mathf::Euler(0, 0, 0));
    auto* body = slot->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* sight = slot->AddComponent<engine::SphereCollider>();
    sight->isTrigger = true;
    sight->radius = 12;
    auto* partner = slot->AddComponent<FriendControl>();
    partner->friendId = friendId;
    partner->sphereCollider = sight;

    const Partner& row = GameDate::Instance().partners.PartnerReturn(friendId, 1);
    GameObject* model = world.Instantiate("friendModel/" + row.modelNum, slot->transform);
    if (!model) return slot;
    model->transform->SetLocalPosition(glm::vec3(0.0f));
    model->transform->SetLocalScale(glm::vec3(kPartnerScale));
    partner->friendAnim = model->GetComponent<engine::Animator>();
    Transform* barrel = FindDeep(model->transform, "gun");
    if (!barrel) barrel = model->transform;
    partner->gun.emplace_back(barrel);
    partner->shootEffect = BarrelEffect(world, "little/friendShootEffect", barrel);
    partner->shootBoomEffect = BarrelEffect(world, "little/friendShootBoomEffect", barrel);
    return slot;
}

}  // namespace

void BuildPartnerSide(engine::World& world, const BattleSceneParts& parts) {
    GameObject* side = world.CreateGameObject("friendParent", parts.world);
    const int partners = GameDate::Instance().partners.PartnerCount();
    for (int id = 0; id < partners; ++id) BuildSlot(world, side->transform, id);
}

}  // namespace content::battle
