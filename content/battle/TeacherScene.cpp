// The battle tutorial's scene "teacher": the first stage's field, the camera flight and gunner, the
// player's side (joystick and pause), the three prompts with the hint that shows where the
// zombie comes from, and the grenade button of the last step.
#include "content/battle/TeacherScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/battle/BattleSceneParts.h"
#include "content/battle/BattleScenes.h"
#include "content/battle/TeacherHintLook.h"
#include "content/scenes/StageManifest.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/enemies/BloodShow.h"
#include "game/battle/player/FightTeacher.h"
#include "game/battle/player/Player.h"
#include "game/core/AudioManager.h"
#include "game/core/Manager.h"
#include "game/core/SceneNames.h"
#include "game/data/GameDate.h"

namespace content::battle {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::World;
namespace Palette = ui::Palette;
using ui::Place;

constexpr float kActorScale = 2.0f;  // as in the battle scenes

std::shared_ptr<const engine::AnimatorController> HintController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "teacherHint";
        c->AddState("idle", 1.0f).AddInt("move");
        return c;
    }();
    return controller;
}

// A prompt: a dark ribbon with one or two lines of text.
GameObject* Prompt(Transform* parent, const std::string& name, glm::vec2 at, const std::string& line,
                   const std::string& second = "") {
    GameObject* panel = ui::Node(parent, name, Place{at, {980, second.empty() ? 150.0f : 230.0f}});
    engine::Image* back =
        ui::MakeImage(panel->transform, "promptBack", "panel_dark",
                      Place{{0, 0}, {980, second.empty() ? 150.0f : 230.0f}}, {1, 1, 1, 0.85f});
    back->type = engine::ImageType::Sliced;
    back->raycastTarget = false;
    const float top = second.empty() ? 0.0f : 40.0f;
    ui::Label(panel->transform, "promptText", line, Place{{0, top}, {940, 90}}, 44, Palette::Gold);
    if (!second.empty())
        ui::Label(panel->transform, "promptTip", second, Place{{0, -55}, {940, 70}}, 40, Palette::White);
    return panel;
}

void BuildTurnPrompt(FightTeacher& teacher, Transform* hud) {
    GameObject* panel =
        Prompt(hud, "newTeacherPanels0", {0, 540}, "僵尸从这边来了，转向它！", "滑动屏幕控制枪手转向");
    // The hint circles the gunner in the middle of the screen.
    GameObject* hint = ui::Node(panel->transform, "moveAnim", Place{{0, -540}, {10, 10}});
    auto* anim = hint->AddComponent<engine::Animator>();
    anim->controller = HintController();
    teacher.moveAnim = anim;
    engine::Image* arrow = ui::MakeImage(hint->transform, "hintArrow", "arrow_right",
                                         Place{{0, 330}, {170, 170}}, Palette::Gold);
    arrow->raycastTarget = false;
    auto* look = hint->AddComponent<TeacherHintLook>();
    look->anim = anim;
    look->arrow = ui::RectOf(arrow->gameObject);
    teacher.newTeacherPanels.emplace_back(panel);
}

void BuildGrenadeStep(FightTeacher& teacher, Transform* hud) {
    GameObject* prompt = Prompt(hud, "newTeacherPanels1", {0, -80}, "点击手雷消灭全屏僵尸");
    // The prompt points down at the button in the lower-right corner.
    engine::Image* pointer = ui::MakeImage(prompt->transform, "grenadePointer", "arrow_right",
                                           Place{{330, -170}, {150, 150}}, Palette::Gold);
    pointer->raycastTarget = false;
    ui::RectOf(pointer->gameObject)->SetLocalEulerAngles({0, 0, -60});

    engine::Button* button = ui::MakeButton(hud, "handBoomButton", "",
                                            Place{{-60, 260}, {220, 220}, {1, 0}, {1, 0}}, "button_round");
    engine::Image* icon =
        ui::MakeImage(button->transform, "grenadeIcon", "grenade", Place{{0, 6}, {140, 140}});
    icon->raycastTarget = false;
    engine::Ref<FightTeacher> ref(&teacher);
    button->onClick.AddListener([ref] {
        if (FightTeacher* t = ref.get()) t->HandBoom();
    });
    teacher.newTeacherPanels.emplace_back(prompt);
    teacher.handBoomButton = button->gameObject;
}

// The gunner of the player's best hero, at the origin facing the camera, as a battle makes it.
engine::Ref<Transform> BuildGunner(World& world) {
    const GameDate& data = GameDate::Instance();
    const Hero* hero = data.heroManager.HeroAt(data.date.maxHeroLv);
    GameObject* model = world.Instantiate("HeroModel/" + (hero ? hero->model : std::string("hero1")));
    if (!model) return {};
    model->transform->SetPosition(glm::vec3(0.0f));
    model->transform->SetEulerAngles({0, 180, 0});
    model->transform->SetLocalScale(glm::vec3(kActorScale));
    Player* gunner = Player::Arm(model, GunnerRole::Fighting);
    model->SetActive(true);
    return gunner && gunner->player ? gunner->player : engine::Ref<Transform>(model->transform);
}

void BuildTeacher(World& world) {
    GameObject* managers = world.CreateGameObject("TeacherManagers");
    managers->AddComponent<FrameWork::Manager>();
    managers->AddComponent<AudioManager>();

    BuildBattleCamera(world);
    GameObject* light = world.CreateGameObject("Directional Light");
    light->AddComponent<engine::Light>();
    light->transform->SetEulerAngles({50, 30, 0});
    const std::string arena = ReadStageManifest(world.services().assets).TutorialArena();
    GameObject* field = arena.empty() ? nullptr : world.Instantiate(ArenaModelOf(arena));
    if (!field) field = world.CreateGameObject("arena");

    ui::MakeCanvas(world, BloodShow::kCanvasName, -1);
    GameObject* canvas = ui::MakeCanvas(world, "Canvas");
    // The gunner is the player's own hero, and it starts before the controller, so a step that
    // hands it the flamethrower comes after the gun has loaded its hero's values.
    GameDate::Instance().LoadInfor();
    engine::Ref<Transform> turningNode = BuildGunner(world);
    GameObject* hud = ui::Fill(canvas->transform, "FightTeacher");
    auto* teacher = hud->AddComponent<FightTeacher>();
    teacher->player = turningNode;

    BuildTurnPrompt(*teacher, hud->transform);
    BuildGrenadeStep(*teacher, hud->transform);
    teacher->newTeacherPanels.emplace_back(
        Prompt(hud->transform, "newTeacherPanels2", {0, 540}, "你获得了火焰喷射器，烧光僵尸群！"));

    BattleSceneParts parts;
    parts.sceneName = FrameWork::scene::teacher.copy();
    parts.hud = hud->transform;
    parts.uiParent = ui::Fill(canvas->transform, "uiParent")->transform;
    parts.world = field->transform;
    BuildPlayerSide(world, parts);
    parts.uiParent->SetAsLastSibling();
}

}  // namespace

void RegisterTeacherScene(World& world) {
    world.RegisterScene(FrameWork::scene::teacher.copy(), FrameWork::scene::teacher.index, BuildTeacher);
}

}  // namespace content::battle
