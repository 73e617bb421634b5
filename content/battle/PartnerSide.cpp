// The partners' and bosses' side of every battle scene: one slot per partner of the table
// around the gunner, the special groups, the effects of bosses and partners, and the fire
// bird's shot. (The bosses, spiders and the grenade are prefabs.)
#include <cmath>
#include <string>

#include "content/battle/BattleSceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/BossComponents.h"
#include "game/battle/enemies/AllEffect.h"
#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/SpecialEnemy.h"
#include "game/battle/player/Bullet.h"
#include "game/battle/player/BulletSon.h"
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
constexpr float kActorScale = 2.0f;
constexpr float kPartnerScale = 1.5f;
constexpr float kSlotHeadings[] = {-75, 75, -120, 120, -160, 160};  // degrees from straight ahead (+z)

Transform* FindDeep(Transform* t, std::string_view name) {
    if (t->gameObject->name == name) return t;
    for (Transform* child : t->children())
        if (Transform* found = FindDeep(child, name)) return found;
    return nullptr;
}

// The partner's own firing effects at its barrel: a steady muzzle flicker for guns, a flash
// per fire shot.
void AddBarrelEffects(engine::World& world, FriendControl* partner, Transform* barrel) {
    GameObject* flicker = world.CreateGameObject("shootEffect", barrel);
    auto* flickerPs = flicker->AddComponent<engine::ParticleSystem>();
    if (const engine::ParticleParams* flash = engine::ParticlePresets::Find("muzzleFlash")) {
        engine::ParticleParams steady = *flash;
        steady.loop = true;
        steady.duration = 0.18f;
        steady.playOnAwake = false;
        flickerPs->SetParams(steady);
    }
    partner->shootEffect = flickerPs;
    GameObject* boom = world.CreateGameObject("shootBoomEffect", barrel);
    auto* boomPs = boom->AddComponent<engine::ParticleSystem>();
    if (const engine::ParticleParams* flash = engine::ParticlePresets::Find("fireShotFlash")) {
        engine::ParticleParams once = *flash;
        once.playOnAwake = false;
        boomPs->SetParams(once);
    }
    partner->shootBoomEffect = boomPs;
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
    AddBarrelEffects(world, partner, barrel);
    return slot;
}

// The fire bird's shot: a fireball that burns the first enemy it reaches.
GameObject* BuildFireShot(engine::World& world, Transform* parent) {
    GameObject* root = world.CreateGameObject("bulletFire", parent);
    auto* bullet = root->AddComponent<Bullet>();
    bullet->recycleStr = "bulletFire";
    bullet->bulletSpeed = 14;
    bullet->flyTime = 0.9f;
    bullet->canAnim = false;
    GameObject* son = world.CreateGameObject("fireSon", root->transform);
    son->tag = "firebullet";
    son->layer = GameLayer::kBullet;
    auto* volume = son->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.45f;
    son->AddComponent<BulletSon>();
    bullet->bulletSons.emplace_back(son);
    GameObject* ball = world.CreateGameObject("fireball", son->transform);
    ball->transform->SetLocalScale(glm::vec3(0.36f));
    auto* mesh = ball->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::PrimitiveShape::Sphere;
    mesh->color = {1.0f, 0.55f, 0.15f, 1};
    GameObject* flame = world.CreateGameObject("flame", son->transform);
    flame->transform->SetLocalEulerAngles({0, 180, 0});  // the flame trails behind the ball
    flame->AddComponent<engine::ParticleSystem>()->preset = "fire";
    return root;
}

// ---------------------------------------------------------------------------------------------
// Special groups: ordinary enemies under one root that hands them their hit points

struct GroupSpec {
    const char* key;    // pool key and template name
    const char* model;  // the members' look
    int members;
    float speed;
    int moveType;
    float scale;
};

// A member is an ordinary enemy wearing the group's model. It goes back to the pool under its
// own name, never under the group's key, so the spawner never hands out a lone member as a group.
GameObject* BuildMember(engine::World& world, Transform* group, const GroupSpec& spec, int index) {
    GameObject* member = world.CreateGameObject(std::string(spec.key) + "_" + std::to_string(index), group);
    member->tag = "enemy";
    member->layer = GameLayer::kEnemy;
    member->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* volume = member->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.55f * spec.scale;
    volume->center = {0, 0.6f * spec.scale, 0};
    auto* move = member->AddComponent<EnemyMove>();
    move->enemyName = std::string(spec.key) + "Member";
    move->enemySpeed = spec.speed;
    move->moveType = spec.moveType;
    if (GameObject* skin = world.Instantiate(spec.model, member->transform)) {
        skin->transform->SetLocalScale(glm::vec3(spec.scale));
        move->materials.emplace_back(skin);
        move->skinnedMeshRenderer = skin;
        move->enemyAnim = skin->GetComponent<engine::Animator>();
    }
    return member;
}

GameObject* BuildGroup(engine::World& world, Transform* parent, const GroupSpec& spec) {
    GameObject* group = world.CreateGameObject(spec.key, parent);
    auto* special = group->AddComponent<SpecialEnemy>();
    for (int i = 0; i < spec.members; ++i) {
        GameObject* member = BuildMember(world, group->transform, spec, i);
        special->enemyMoves.emplace_back(member->GetComponent<EnemyMove>());
        glm::vec3 at{0.0f};
        if (spec.members == 9) {
            // A block of three rows of three, its front row towards the gunner.
            at = {static_cast<float>(i % 3 - 1) * 2.0f, 0, static_cast<float>(1 - i / 3) * 2.0f};
        } else if (spec.members > 1) {
            // The large group stands on the spawn ring all round the gunner, who is its centre.
            const float a =
                static_cast<float>(i) * 360.0f / static_cast<float>(spec.members) * engine::Mathf::Deg2Rad;
            at = {std::sin(a) * 12.0f, 0, std::cos(a) * 12.0f};
        }
        member->transform->SetLocalPosition(at);
        if (spec.members > 1 && spec.members != 9) member->transform->LookAt(group->transform->position());
    }
    return group;
}

const GroupSpec kGroups[] = {
    {"enemy101", "EnemyModel/enemy101", 9, 2, 0, kActorScale},
    {"enemy102", "EnemyModel/enemy102", 14, 2, 0, kActorScale},
    {"enemy103", "EnemyModel/enemy103", 1, 2, 0, kActorScale * 1.3f},
    {"enemy103_2", "EnemyModel/enemy103_2", 1, 2, 0, kActorScale * 1.3f},
    {"enemy104", "EnemyModel/enemy104", 1, 3, 0, kActorScale * 1.2f},
};

// ---------------------------------------------------------------------------------------------
// Effects of bosses and partners: particles that go back to the pool by themselves

struct EffectSpec {
    const char* path;
    const char* preset;
    float seconds;
    float emitterHeight;  // above the effect's place, pointing down; 0 = at the place
};

const EffectSpec kEffects[] = {
    {"little/boss_蜘蛛登场", "boss_蜘蛛登场", 2.0f, 0},
    {"little/boss_on", "boss_on", 2.0f, 0},
    {"little/King Kong/boss_on_kingkong", "boss_on_kingkong", 2.0f, 0},
    {"little/boss_蜘蛛死亡", "boss_蜘蛛死亡", 2.0f, 0},
    {"little/boss_爆炸_胖子", "boss_爆炸_胖子", 2.0f, 0},
    {"little/King Kong/boss_death_King Kong", "boss_death_King Kong", 2.0f, 0},
    {"little/小蜘蛛死亡", "小蜘蛛死亡", 1.0f, 0},
    {"little/King Kong/boss_attack_King Kong_zadi", "boss_attack_King Kong_zadi", 1.5f, 0},
    // The missile coming down on a partner from high above.
    {"little/King Kong/kingkong_guided missile_dd", "kingkong_guided missile_dd", 1.0f, 9},
    // The stars turn for as long as the partner is stunned.
    {"little/King Kong/boss_dizziness_kingkong", "boss_dizziness_kingkong", 5.0f, 0},
    {"little/King Kong/boss_blast_baozha 1", "boss_blast_baozha 1", 1.5f, 0},
};

GameObject* BuildEffect(engine::World& world, Transform* parent, const EffectSpec& spec) {
    const std::string path = spec.path;
    const std::string key = path.substr(path.rfind('/') + 1);
    GameObject* root = world.CreateGameObject(key, parent);
    GameObject* emitter = root;
    if (spec.emitterHeight > 0) {
        emitter = world.CreateGameObject("emitter", root->transform);
        emitter->transform->SetLocalPosition({0, spec.emitterHeight, 0});
        emitter->transform->LookAt(root->transform->position());
    }
    auto* particles = emitter->AddComponent<engine::ParticleSystem>();
    particles->preset = spec.preset;
    auto* effect = root->AddComponent<AllEffect>();
    effect->Effect = particles;
    effect->keepStr = key;
    effect->needTime = spec.seconds;
    return root;
}

}  // namespace

void BuildPartnerSide(engine::World& world, const BattleSceneParts& parts) {
    GameObject* side = world.CreateGameObject("friendParent", parts.world);
    const int partners = GameDate::Instance().partners.PartnerCount();
    for (int id = 0; id < partners; ++id) BuildSlot(world, side->transform, id);
}

void RegisterPartnerAndBossTemplates(engine::World& world) {
    RegisterBossComponents();
    world.RegisterTemplate("little/bulletFire", BuildFireShot);
    for (const GroupSpec& spec : kGroups)
        world.RegisterTemplate(
            std::string("little/") + spec.key,
            [&spec](engine::World& w, Transform* parent) { return BuildGroup(w, parent, spec); });
    for (const EffectSpec& spec : kEffects)
        world.RegisterTemplate(
            spec.path, [&spec](engine::World& w, Transform* parent) { return BuildEffect(w, parent, spec); });
}

}  // namespace content::battle
