// The kit's showcase scene: models in rows facing the camera, sprites along the top.
#include "content/kit/KitShowcase.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "game/core/SceneNames.h"
#include "game/core/TagNames.h"

namespace content::kit {

namespace {

using engine::GameObject;

// Builds two scenes for looking over the kit's output. The first walks a table of model paths,
// positions and animation states, adds two particle effects, and lays a canvas of sprites and
// stretched chrome over the result. The second places the heroes by level in a grid computed from
// the level number. Both use the templates, sprites and presets by name, so these have to be
// registered before a scene is built. A model that cannot be instantiated is left out and the rest
// keep their places.
struct Placement {
    const char* path;
    float x, z, yaw;
    const char* state;  // "" = the default state
};

// Heroes at the front (one of each gun and the first and last of each), partners and the
// zombie skins behind them, the bosses at the back.
const Placement kModels[] = {
    {"HeroModel/hero1", -5.0f, 4.0f, 0, "idel"},
    {"HeroModel/hero12", -3.0f, 4.0f, 0, "attack"},
    {"HeroModel/hero13", -1.0f, 4.0f, 0, "walk"},
    {"HeroModel/hero24", 1.0f, 4.0f, 0, "attack"},
    {"HeroModel/hero25", 3.0f, 4.0f, 0, "win"},
    {"HeroModel/hero36", 5.0f, 4.0f, 0, "idel"},
    {"friendModel/friend1", -5.0f, 1.5f, 0, "walk"},
    {"friendModel/friend2", -3.0f, 1.5f, 0, "idel"},
    {"friendModel/friend3", -1.0f, 1.5f, 0, "idel"},
    {"friendModel/friend4", 1.0f, 1.5f, 0, "walk"},
    {"friendModel/friend5", 3.0f, 1.5f, 0, "idel"},
    {"friendModel/friend6", 5.0f, 1.5f, 0, "attack"},
    {"EnemyModel/zombie1", -6.0f, -1.0f, 0, "ZombieA_walk"},
    {"EnemyModel/zombie2", -4.5f, -1.0f, 0, "ZombieA_walk"},
    {"EnemyModel/zombie3", -3.0f, -1.0f, 0, "ZombieA_hited"},
    {"EnemyModel/zombie4", -1.5f, -1.0f, 0, "die"},
    {"EnemyModel/enemy101", 0.0f, -1.0f, 0, "ZombieA_walk"},
    {"EnemyModel/enemy102", 1.5f, -1.0f, 0, "ZombieA_walk"},
    {"EnemyModel/enemy103", 3.0f, -1.0f, 0, "ZombieA_walk"},
    {"EnemyModel/enemy103_2", 4.5f, -1.0f, 0, "ZombieA_walk"},
    {"EnemyModel/enemy104", 6.0f, -1.0f, 0, "die"},
    {"EnemyModel/enemy1001", -5.5f, -5.5f, 0, "ZombieA_walk"},
    {"EnemyModel/enemy1002", -1.0f, -5.0f, 0, "skill"},
    {"EnemyModel/enemy1003", 3.5f, -5.0f, 0, "ZombieA_walk"},
    {"EnemyModel/enemy1004", 6.5f, -4.0f, 0, "ZombieA_walk"},
};

// Each entry serves as both the object's name and its sprite, and its place in the list decides
// its cell in the strip.
const char* const kSprites[] = {"coin",         "grenade",   "power",     "diamond",     "video",
                                "star",         "lock",      "gift",      "Heros/hero1", "Heros/hero13",
                                "Heros/hero36", "friends/0", "friends/2", "friends/4",   "music",
                                "settings",     "shop",      "board"};

void BuildModels(engine::World& world) {
    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->tag = FrameWork::tag::mainCamera;
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 50;
    cam->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    camera->transform->SetPosition({0, 9.0f, 17.0f});
    camera->transform->LookAt({0, 0.5f, -0.5f});

    GameObject* light = world.CreateGameObject("Directional Light");
    light->AddComponent<engine::Light>();
    light->transform->SetEulerAngles({50, 150, 0});

    world.Instantiate("ArenaModel/fight1");
    for (const Placement& p : kModels) {
        GameObject* model = world.Instantiate(p.path);
        // Positions come from the table and not from a running count, so a missing model leaves a
        // gap without shifting the others.
        if (!model) continue;
        model->transform->SetPosition({p.x, 0, p.z});
        model->transform->SetEulerAngles({0, p.yaw, 0});  // models face +z, towards the camera
        // An empty state string leaves the animator in the controller's default state, and a model
        // without an animator is only placed.
        if (auto* anim = model->GetComponent<engine::Animator>(); anim && *p.state) anim->Play(p.state);
    }
    GameObject* fire = world.CreateGameObject("fire");
    // The flame sits 0.4 to the side of the hero at (1, 4), 0.6 nearer the camera and 1 above the
    // ground; the sparks below have the same offset from the hero at (3, 4).
    fire->transform->SetPosition({1.4f, 1.0f, 4.6f});
    fire->transform->SetEulerAngles({0, 0, 0});
    fire->AddComponent<engine::ParticleSystem>()->preset = "fire";
    GameObject* sparks = world.CreateGameObject("sparks");
    sparks->transform->SetPosition({3.4f, 1.0f, 4.6f});
    sparks->AddComponent<engine::ParticleSystem>()->preset = "lightningSparks";
}

void BuildSpriteStrip(engine::World& world) {
    GameObject* canvas = world.CreateGameObject<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    constexpr int kPerRow = 6;
    constexpr float kCell = 170;
    int i = 0;
    for (const char* name : kSprites) {
        GameObject* g = world.CreateGameObject<engine::RectTransform>(name, canvas->transform);
        auto* rect = static_cast<engine::RectTransform*>(g->transform);
        // Anchoring to the top centre makes the offsets below count from the canvas's upper edge,
        // so a negative y moves a sprite down into view.
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->sizeDelta = {150, 150};
        // The remainder picks the column and the integer division the row, with columns centred on
        // x = 0. Entry 0 lands at (-425, -100); entry 7 is column 1 of row 1, at (-255, -270). The
        // 18 names fill three rows.
        rect->SetAnchoredPosition(
            {(i % kPerRow - (kPerRow - 1) / 2.0f) * kCell, -100.0f - (i / kPerRow) * kCell});
        auto* image = g->AddComponent<engine::Image>();
        image->sprite = name;
        image->raycastTarget = false;
        ++i;
    }
    // Nine-sliced chrome at its intended stretch.
    const char* const kChrome[] = {"button_green", "button_yellow", "button_blue",
                                   "button_red",   "panel",         "ribbon"};
    // The bound has to match the length of kChrome, and the index also decides the layout: entries
    // 0 to 3 are buttons, 4 and 5 the wide pieces.
    for (int k = 0; k < 6; ++k) {
        GameObject* g = world.CreateGameObject<engine::RectTransform>(kChrome[k], canvas->transform);
        auto* rect = static_cast<engine::RectTransform*>(g->transform);
        // Anchored to the bottom centre, so positive y offsets lift the pieces from the lower
        // edge, away from the sprite strip at the top.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
        rect->sizeDelta = k < 4 ? glm::vec2(240, 110) : glm::vec2(480, 150);
        // The four buttons stand in one row at x = -390, -130, 130 and 390; the two wide pieces
        // stand in a lower row at x = -260 and 260.
        rect->SetAnchoredPosition(k < 4 ? glm::vec2(-390.0f + k * 260.0f, 260)
                                        : glm::vec2(-260.0f + (k - 4) * 520.0f, 100));
        auto* image = g->AddComponent<engine::Image>();
        image->sprite = kChrome[k];
        image->type = engine::ImageType::Sliced;
        image->raycastTarget = false;
    }
}

// All 36 heroes in six rows, so the growth from recruit to elite reads at a glance.
void BuildHeroGrid(engine::World& world) {
    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->tag = FrameWork::tag::mainCamera;
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 40;
    cam->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    camera->transform->SetPosition({0, 9.0f, 14.0f});
    camera->transform->LookAt({0, 0.0f, -1.0f});
    GameObject* light = world.CreateGameObject("Directional Light");
    light->AddComponent<engine::Light>();
    light->transform->SetEulerAngles({50, 150, 0});
    world.Instantiate("ArenaModel/fight3");
    for (int level = 1; level <= 36; ++level) {
        GameObject* hero = world.Instantiate("HeroModel/hero" + std::to_string(level));
        // The cell is computed from the level, so a hero that fails to load leaves its own place
        // empty.
        if (!hero) continue;
        // Level 1 stands front left, and each further row is 1.8 farther from the camera. Level 8
        // gives row 1, column 1: x = (1 - 2.5) * 1.3 = -1.95 and z = 4.5 - 1.8 = 2.7.
        int row = (level - 1) / 6, col = (level - 1) % 6;
        hero->transform->SetPosition({(col - 2.5f) * 1.3f, 0, 4.5f - row * 1.8f});
        hero->transform->SetEulerAngles({0, 20, 0});
    }
}

}  // namespace

void RegisterShowcase(engine::World& world) {
    // Both scenes are registered together, so finding the first one is enough to skip both when
    // the kit is registered again on the same world.
    if (world.HasScene(FrameWork::scene::kitShowcase.copy())) return;
    world.RegisterScene(FrameWork::scene::kitShowcase.copy(), FrameWork::scene::kitShowcase.index,
                        [](engine::World& w) {
                            BuildModels(w);
                            BuildSpriteStrip(w);
                        });
    world.RegisterScene(FrameWork::scene::kitHeroes.copy(), FrameWork::scene::kitHeroes.index, BuildHeroGrid);
}

}  // namespace content::kit
