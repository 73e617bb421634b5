// The gunner's side of every battle scene: the floating joystick, the pause button and panel,
// and the templates the gunner fires (bullets with their sub-bullets, the flame on the gun,
// muzzle flashes).
#include <cmath>
#include <string>

#include "content/battle/BattleSceneParts.h"
#include "content/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/player/BattlePause.h"
#include "game/battle/player/Bullet.h"
#include "game/battle/player/BulletSon.h"
#include "game/battle/player/Gun.h"
#include "game/battle/player/LightingBulletSon.h"
#include "game/battle/player/YaoGanControl.h"

namespace content::battle {

namespace {

using engine::GameObject;
using engine::Transform;
namespace Palette = ui::Palette;
using ui::Place;

// ---------------------------------------------------------------------------------------------
// Joystick and pause

constexpr glm::vec2 kStickRest{540, 360};  // where the base waits before the first drag
constexpr float kBaseSize = 300;
constexpr float kKnobSize = 130;

void BuildJoystick(Transform* hud) {
    // The lower part of the screen is the stick's area; it sits below every other widget of
    // the head-up display so their buttons stay on top.
    GameObject* area = ui::Node(hud, "yaoGanArea", Place{});
    ui::RectOf(area)->anchorMin = {0, 0};
    ui::RectOf(area)->anchorMax = {1, 0.55f};
    ui::RectOf(area)->Stretch();
    area->AddComponent<engine::Image>()->color = glm::vec4(0);
    area->transform->SetAsFirstSibling();

    constexpr glm::vec4 released{1, 1, 1, YaoGanControl::kReleasedAlpha};
    engine::Image* base = ui::MakeImage(area->transform, "yaoGanFather", "joystick_base",
                                        Place{kStickRest, {kBaseSize, kBaseSize}, {0, 0}}, released);
    base->raycastTarget = false;
    engine::Image* son = ui::MakeImage(base->transform, "yaoGanSon", "joystick_base",
                                       Place{{0, 0}, {kBaseSize * 0.55f, kBaseSize * 0.55f}}, released);
    son->raycastTarget = false;
    engine::Image* knob =
        ui::MakeImage(base->transform, "yaoGanTouch", "joystick_knob", Place{{0, 0}, {kKnobSize, kKnobSize}});
    knob->raycastTarget = false;

    auto* stick = area->AddComponent<YaoGanControl>();
    stick->yaoGanFather = ui::RectOf(base->gameObject);
    stick->yaoGanSon = ui::RectOf(son->gameObject);
    stick->yaoGanTouch = ui::RectOf(knob->gameObject);
}

void BuildPause(Transform* hud, Transform* panelParent) {
    GameObject* host = ui::Node(hud, "battlePause", Place{{0, 0}, {0, 0}});
    auto* pause = host->AddComponent<BattlePause>();
    engine::Ref<BattlePause> ref = pause;

    engine::Button* button =
        ui::MakeButton(hud, "Pause", "", Place{{-70, -250}, {110, 110}, {1, 1}}, "button_round");
    ui::Label(button->transform, "pauseIcon", "II", Place{{0, 4}, {100, 100}}, 52, Palette::White,
              engine::TextAnchor::MiddleCenter, false);
    button->onClick.AddListener([ref] {
        if (BattlePause* p = ref.get()) p->Pause();
    });

    GameObject* panel = ui::Fill(panelParent, "pausePanel");
    GameObject* window = ui::ModalWindow(panel->transform, {720, 520}, "暂停");
    engine::Button* resume =
        ui::MakeButton(window->transform, "Resume", "继续", Place{{0, -60}, {420, 150}}, "button_green", 60);
    resume->gameObject->GetComponent<engine::Image>()->type = engine::ImageType::Sliced;
    resume->onClick.AddListener([ref] {
        if (BattlePause* p = ref.get()) p->Resume();
    });
    panel->SetActive(false);
    pause->pausePanel = panel;
}

// ---------------------------------------------------------------------------------------------
// Bullets

// The most parallel bullets any hero or partner row of the tables fires.
constexpr int kMaxParallelBullets = 5;
constexpr float kShotSpacing = 0.45f;  // between parallel machine-gun bullets
constexpr float kShotStagger = 0.25f;  // outer bullets trail the middle one by this per step out
constexpr float kSonRadius = 0.3f;

GameObject* BulletRoot(engine::World& world, Transform* parent, const std::string& key, float speed,
                       float flyTime) {
    GameObject* root = world.CreateGameObject(key, parent);
    auto* bullet = root->AddComponent<Bullet>();
    bullet->recycleStr = key;
    bullet->bulletSpeed = speed;
    bullet->flyTime = flyTime;
    bullet->canAnim = false;
    return root;
}

GameObject* SubBullet(engine::World& world, GameObject* root, const std::string& name, const std::string& tag,
                      glm::vec3 at, float radius) {
    GameObject* son = world.CreateGameObject(name, root->transform);
    son->tag = tag;
    son->transform->SetLocalPosition(at);
    auto* volume = son->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = radius;
    root->GetComponent<Bullet>()->bulletSons.emplace_back(son);
    return son;
}

// A glowing tracer along the bullet's flight.
void Tracer(engine::World& world, GameObject* son, glm::vec4 color, glm::vec3 size) {
    GameObject* look = world.CreateGameObject("tracer", son->transform);
    look->transform->SetLocalEulerAngles({90, 0, 0});  // the capsule's long axis along the flight
    look->transform->SetLocalScale(size);
    auto* mesh = look->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::PrimitiveShape::Capsule;
    mesh->color = color;
}

// The machine gun's shot of n parallel bullets, spread across the aim with the middle ahead.
GameObject* BuildMachineGunShot(engine::World& world, Transform* parent, int n) {
    const std::string key = Gun::ShotOf(Gun::kMachineGun, n).bulletKey;
    GameObject* root = BulletRoot(world, parent, key, 18, 0.9f);
    for (int i = 0; i < n; ++i) {
        const float across = (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * kShotSpacing;
        const float back = -std::abs(across) / kShotSpacing * kShotStagger;
        GameObject* son = SubBullet(world, root, "bulletSon" + std::to_string(i), "bulletSon",
                                    {across, 0, back}, kSonRadius);
        son->AddComponent<BulletSon>();
        Tracer(world, son, {1.0f, 0.86f, 0.3f, 1}, {0.11f, 0.32f, 0.11f});
    }
    return root;
}

// The flamethrower's shot: an invisible front of flame (the stream on the gun shows it) that
// burns what it reaches within its short range.
GameObject* BuildFlameShot(engine::World& world, Transform* parent) {
    GameObject* root = BulletRoot(world, parent, "bulletHeroFire", 12, 0.6f);
    for (int i = 0; i < 3; ++i) {
        GameObject* son = SubBullet(world, root, "fireSon" + std::to_string(i), "firebullet",
                                    {(i - 1) * 0.55f, 0, 0}, 0.5f);
        son->AddComponent<BulletSon>();
    }
    return root;
}

// The lightning gun's bolt: a bright crackling spark that starts a chain where it strikes.
GameObject* BuildLightningShot(engine::World& world, Transform* parent) {
    GameObject* root = BulletRoot(world, parent, "bulletHerolighting", 20, 0.8f);
    GameObject* son = SubBullet(world, root, "lightSon", "lightbullet", {0, 0, 0}, 0.5f);
    son->AddComponent<LightingBulletSon>();
    Tracer(world, son, {0.75f, 0.95f, 1.0f, 1}, {0.16f, 0.45f, 0.16f});
    GameObject* sparks = world.CreateGameObject("sparks", son->transform);
    sparks->AddComponent<engine::ParticleSystem>()->preset = "lightningSparks";
    return root;
}

// The flame that burns on the gun while the flamethrower fires: the kit's stream, thrown as
// far as the flame's shots reach.
GameObject* BuildGunFlame(engine::World& world, Transform* parent) {
    GameObject* root = world.CreateGameObject(Gun::kFlameKey, parent);
    auto* flame = root->AddComponent<engine::ParticleSystem>();
    if (const engine::ParticleParams* stream = engine::ParticlePresets::Find(Gun::kFlameKey)) {
        engine::ParticleParams reach = *stream;
        reach.speedMin = 11;
        reach.speedMax = 13;
        reach.lifetimeMin = 0.45f;
        reach.lifetimeMax = 0.6f;
        reach.emissionRate = 90;
        reach.maxParticles = 64;
        flame->SetParams(reach);
    } else {
        flame->preset = Gun::kFlameKey;
    }
    return root;
}

// A muzzle effect: a short particle burst at the gun.
GameObject* BuildMuzzle(engine::World& world, Transform* parent, const std::string& key) {
    GameObject* root = world.CreateGameObject(key, parent);
    root->AddComponent<engine::ParticleSystem>()->preset = key;
    return root;
}

}  // namespace

void BuildPlayerSide(engine::World&, const BattleSceneParts& parts) {
    if (!parts.hud) return;
    BuildJoystick(parts.hud);
    BuildPause(parts.hud, parts.uiParent ? parts.uiParent : parts.hud);
}

void RegisterPlayerTemplates(engine::World& world) {
    // One machine-gun shot per number of parallel bullets a hero or partner can have.
    for (int n = 1; n <= kMaxParallelBullets; ++n) {
        const std::string path = Gun::ShotOf(Gun::kMachineGun, n).bulletPath;
        world.RegisterTemplate(
            path, [n](engine::World& w, Transform* parent) { return BuildMachineGunShot(w, parent, n); });
    }
    world.RegisterTemplate(Gun::ShotOf(Gun::kFlamethrower, 1).bulletPath, BuildFlameShot);
    world.RegisterTemplate(Gun::ShotOf(Gun::kLightningGun, 1).bulletPath, BuildLightningShot);
    world.RegisterTemplate(Gun::kFlamePath, BuildGunFlame);
    for (int kind : {Gun::kMachineGun, Gun::kLightningGun}) {
        const Gun::Shot shot = Gun::ShotOf(kind, 1);
        world.RegisterTemplate(shot.muzzlePath, [key = shot.muzzleKey](engine::World& w, Transform* parent) {
            return BuildMuzzle(w, parent, key);
        });
    }
}

}  // namespace content::battle
