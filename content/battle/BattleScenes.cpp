// The battle scenes and the battle flow's templates.
#include "content/battle/BattleScenes.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/battle/BattleSceneParts.h"
#include "content/battle/HeroViewLook.h"
#include "content/battle/OutcomeLook.h"
#include "content/scenes/StageManifest.h"
#include "content/ui/OnClick.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/enemies/BloodShow.h"
#include "game/battle/enemies/CoinFly.h"
#include "game/battle/enemies/EnemyBorn.h"
#include "game/battle/enemies/FightCamera.h"
#include "game/battle/enemies/FightManager.h"
#include "game/battle/enemies/GameOverUI.h"
#include "game/battle/enemies/ScreenShake.h"
#include "game/core/AudioManager.h"
#include "game/core/Manager.h"
#include "game/core/SceneNames.h"
#include "game/core/TagNames.h"
#include "game/core/TemplatePaths.h"

namespace content::battle {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::World;
namespace Palette = ui::Palette;
using ui::OnClick;
using ui::Place;
using ui::RectOf;

// The battle's actors are drawn twice life size against the ring of radius 12.
constexpr float kActorScale = 2.0f;
constexpr float kCameraFieldOfView = 36.0f;
// The end-of-battle models stand on a small stage behind the battle camera, filmed into the panel.
constexpr glm::vec3 kGameOverStage{0, 0, -400};
// Side of the square render texture in pixels. The view that shows it is square too (760 by 760),
// so the picture keeps its proportions.
constexpr int kGameOverTexture = 768;

// Returns the image it was given, so a MakeImage call can be wrapped in place. The pointer is used
// unchecked and must not be null.
engine::Image* Sliced(engine::Image* image) {
    image->type = engine::ImageType::Sliced;
    return image;
}

// ---------------------------------------------------------------------------------------------
// The game-over panel

std::shared_ptr<const engine::AnimatorController> OutcomeController() {
    // Built on the first call and then shared by the panels; the pointer to const keeps one panel
    // from changing it for the others. OutcomeLook reads the "win" integer declared here.
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "winOrLostAnim";
        c->AddState("idle", 1.0f).AddInt("win");
        return c;
    }();
    return controller;
}

// Builds both pages of the panel at once and stores their moving parts in one GameOverUI, which
// also receives the button clicks. The outcome page starts visible and the reward page hidden.
GameObject* BuildGameOverPanel(World& world, Transform* parent) {
    GameObject* panel = world.CreateGameObject<RectTransform>("gameOverPanel", parent);
    RectOf(panel)->Stretch();
    auto* over = panel->AddComponent<GameOverUI>();
    over->bgSprites = {"mask_circle", "glow"};
    // Made before the pages, so it is drawn behind them. The empty Place is only a start: Stretch
    // makes the shade cover the whole panel.
    engine::Image* shade = ui::MakeImage(panel->transform, "shade", "", Place{}, Palette::Shade);
    RectOf(shade->gameObject)->Stretch();

    // Outcome page.
    GameObject* first = ui::Fill(panel->transform, "firstPanel");
    over->firstPanel = first;
    engine::Image* round = ui::MakeImage(first->transform, "roundBg", "glow", Place{{0, 100}, {1000, 1000}});
    round->raycastTarget = false;
    over->roundBg = round->transform;
    GameObject* viewNode = ui::Node(first->transform, "heroView", Place{{0, 100}, {760, 760}});
    auto* view = viewNode->AddComponent<engine::RawImage>();
    view->raycastTarget = false;
    // The picture comes from a camera that belongs to the scene, not to this template, so the view
    // has no texture yet. HeroViewLook fetches it when it starts.
    viewNode->AddComponent<HeroViewLook>()->view = view;
    GameObject* titles = ui::Node(first->transform, "winOrLostAnim", Place{{0, 560}, {900, 220}});
    auto* anim = titles->AddComponent<engine::Animator>();
    anim->controller = OutcomeController();
    // GameOverUI and OutcomeLook hold the same animator, so the "win" value set on it is all that
    // has to pass between them.
    over->winOrLostAnim = anim;
    auto* look = titles->AddComponent<OutcomeLook>();
    look->anim = anim;
    engine::Image* winRibbon =
        Sliced(ui::MakeImage(titles->transform, "winTitle", "ribbon", Place{{0, 0}, {820, 200}}));
    ui::Label(winRibbon->transform, "winText", "胜利", Place{{0, 14}, {700, 150}}, 110, Palette::White);
    engine::Image* lostRibbon = Sliced(
        ui::MakeImage(titles->transform, "lostTitle", "ribbon", Place{{0, 0}, {820, 200}}, Palette::Grey));
    ui::Label(lostRibbon->transform, "lostText", "失败", Place{{0, 14}, {700, 150}}, 110, Palette::White);
    look->roundBg = round;
    look->winTitle = winRibbon->gameObject;
    look->lostTitle = lostRibbon->gameObject;
    // Both titles start hidden, so neither shows before there is an outcome. OutcomeLook turns on
    // the one that fits.
    winRibbon->gameObject->SetActive(false);
    lostRibbon->gameObject->SetActive(false);
    engine::Button* next = ui::MakeButton(first->transform, "FirstButtonClick", "继续",
                                          Place{{0, -420}, {520, 170}}, "button_green", 64);
    Sliced(next->gameObject->GetComponent<engine::Image>());
    OnClick(next, over, &GameOverUI::FirstButtonClick);

    // Reward page.
    GameObject* second = ui::Fill(panel->transform, "secondPanel");
    over->secondPanel = second;
    GameObject* window = ui::ModalWindow(second->transform, {940, 1040}, "奖励");
    ui::MakeImage(window->transform, "coinIcon", "coin", Place{{-110, 230}, {150, 150}})->raycastTarget =
        false;
    over->getNumText = ui::Label(window->transform, "getNumText", "0", Place{{170, 230}, {320, 150}}, 100,
                                 Palette::Ink, engine::TextAnchor::MiddleLeft, false);
    engine::Button* collect = ui::MakeButton(window->transform, "secondButtons0", "领取",
                                             Place{{0, -300}, {480, 140}}, "button_green", 60);
    Sliced(collect->gameObject->GetComponent<engine::Image>());
    OnClick(collect, over, &GameOverUI::SecondPanelClick);
    // The caption is empty because the button's face is made of the child icons and the number
    // label below.
    engine::Button* video = ui::MakeButton(window->transform, "secondButtons1", "",
                                           Place{{0, -70}, {640, 170}}, "button_yellow", 56);
    Sliced(video->gameObject->GetComponent<engine::Image>());
    OnClick(video, over, &GameOverUI::AdButtonClick);
    // The two rings and the icon share the centre x = -230 with sizes 190, 150 and 110. Made from
    // largest to smallest, each lies on top of the one before and leaves its rim visible.
    engine::Image* ring =
        ui::MakeImage(video->transform, "adRound", "glow", Place{{-230, 0}, {190, 190}}, {1, 1, 1, 0.8f});
    // Decoration is left out of hit tests, so a tap here lands on the button's own image.
    ring->raycastTarget = false;
    over->adRound = ring->transform;
    engine::Image* ring2 = ui::MakeImage(video->transform, "adRound2", "glow", Place{{-230, 0}, {150, 150}},
                                         {1, 0.9f, 0.4f, 0.8f});
    ring2->raycastTarget = false;
    over->adRound2 = ring2->transform;
    ui::MakeImage(video->transform, "videoIcon", "video", Place{{-230, 0}, {110, 110}})->raycastTarget =
        false;
    ui::MakeImage(video->transform, "threeCoinIcon", "coin", Place{{-70, 0}, {90, 90}})->raycastTarget =
        false;
    over->threeNumText = ui::Label(video->transform, "threeNumText", "0", Place{{160, 0}, {300, 120}}, 70,
                                   Palette::Ink, engine::TextAnchor::MiddleLeft, false);
    ui::Label(window->transform, "videoTipText", "观看视频获得三倍奖励", Place{{0, 90}, {760, 70}}, 40,
              Palette::Ink);
    // The order matches the node names: index 0 is the plain collect button, index 1 the video
    // button.
    over->secondButtons = {collect, video};
    second->SetActive(false);
    return panel;
}

// ---------------------------------------------------------------------------------------------
// The scene

struct Hud {
    // Handed to the player's and partners' sides as the parent for their widgets; it also carries
    // the FightManager.
    GameObject* root = nullptr;
    FightManager* manager = nullptr;
    // A sibling of root under the canvas, not its child. That is why moving it last puts the
    // panels above the whole display.
    Transform* uiParent = nullptr;
};

// Builds the display around one FightManager. The component is added first because the widgets
// below are stored in its fields or call its methods. The fields that need the camera or the end
// stage are left for BuildBattle to set.
Hud BuildHud(World& world, GameObject* canvas) {
    Hud hud;
    hud.root = ui::Fill(canvas->transform, "FightManager");
    auto* manager = hud.root->AddComponent<FightManager>();
    hud.manager = manager;

    // Stage progress across the top: this stage, the kill bar, the next stage.
    GameObject* top = ui::Node(hud.root->transform, "lvBar", Place{{0, -110}, {900, 120}, {0.5f, 1}});
    engine::Image* barBack =
        Sliced(ui::MakeImage(top->transform, "lvSliderBack", "progress_bg", Place{{0, 0}, {640, 54}}));
    barBack->raycastTarget = false;
    engine::Image* fill =
        ui::MakeImage(barBack->transform, "lvSliderImage", "progress_fill", Place{{0, 0}, {640, 54}});
    // A filled image shows only a share of its width: at fillAmount 0.5, 320 of the 640 units are
    // visible. It has the same size as the bar behind it, so 1 covers that bar exactly, and it
    // starts empty at 0.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    manager->lvSliderImage = fill;
    // Horizontal centres of the badges. The bar is 640 wide and ends at 320 on each side; a badge
    // 120 wide centred at 380 spans 320 to 440, so it just touches the bar and stays inside the
    // 900 wide row.
    const std::array<std::pair<const char*, float>, 2> badges{{{"nowLvText", -380}, {"nextLvText", 380}}};
    // Index 0 is the current stage in orange, index 1 the next one in grey. The conditional at the
    // end of the loop selects the manager's field itself, so the label is stored in the matching
    // one.
    for (size_t i = 0; i < badges.size(); ++i) {
        engine::Image* badge =
            ui::MakeImage(top->transform, std::string(badges[i].first) + "Badge", "button_round",
                          Place{{badges[i].second, 0}, {120, 120}}, i == 0 ? Palette::Orange : Palette::Grey);
        badge->raycastTarget = false;
        engine::Text* text = ui::Label(badge->transform, badges[i].first, "1", Place{{0, 4}, {120, 90}}, 54,
                                       Palette::White, engine::TextAnchor::MiddleCenter, false);
        (i == 0 ? manager->nowLvText : manager->nextLvText) = text;
    }

    // Gold in the top-left corner.
    engine::Image* goldPill =
        Sliced(ui::MakeImage(hud.root->transform, "goldBack", "panel_dark",
                             Place{{40, -200}, {330, 96}, {0, 1}, {0, 1}}, {1, 1, 1, 0.85f}));
    goldPill->raycastTarget = false;
    // Kept in a variable because the icon is also a landing point for the flying coins below.
    engine::Image* coin = ui::MakeImage(goldPill->transform, "goldIcon", "coin", Place{{-115, 0}, {84, 84}});
    coin->raycastTarget = false;
    manager->goldNumText = ui::Label(goldPill->transform, "goldNumText", "0", Place{{40, 0}, {220, 80}}, 48,
                                     Palette::White, engine::TextAnchor::MiddleCenter, false);

    // The grenade button in the lower-right corner, with the count on it.
    engine::Button* grenade = ui::MakeButton(hud.root->transform, "AllDestroy", "",
                                             Place{{-60, 260}, {200, 200}, {1, 0}, {1, 0}}, "button_round");
    OnClick(grenade, manager, &FightManager::AllDestroy);
    engine::Image* grenadeIcon =
        ui::MakeImage(grenade->transform, "grenadeIcon", "grenade", Place{{0, 6}, {130, 130}});
    grenadeIcon->raycastTarget = false;
    // The button reaches 100 units from its centre. The badge, 84 wide and centred 62 out, reaches
    // 62 + 42 = 104, so it hangs slightly over the lower-right corner.
    engine::Image* countBadge = ui::MakeImage(grenade->transform, "airSupBadge", "button_round",
                                              Place{{62, -62}, {84, 84}}, Palette::Red);
    countBadge->raycastTarget = false;
    manager->airSupText = ui::Label(countBadge->transform, "airSupText", "0", Place{{0, 2}, {84, 70}}, 44,
                                    Palette::White, engine::TextAnchor::MiddleCenter, false);

    // Coins of the reward fly to the gold counter; grenades to the grenade button.
    GameObject* flyer = world.CreateGameObject<RectTransform>("CoinFly", hud.root->transform);
    auto* coins = flyer->AddComponent<CoinFly>();
    // The position in the list matters: entries 0 and 1 both lead to the gold icon, entry 2 to the
    // grenade icon. Both icons have to exist by now.
    coins->_toPosList = {coin->transform, coin->transform, grenadeIcon->transform};

    // Created after the display's root, so it already lies above it on the canvas.
    hud.uiParent = ui::Fill(canvas->transform, "uiParent")->transform;
    manager->uiParent = hud.uiParent;
    return hud;
}

// Builds the camera used by the battles and, through BuildBattleCamera, by the tutorial. The
// flight component is added before the camera is placed because the start position and the
// direction are read from its fields.
GameObject* BuildCamera(World& world) {
    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->tag = FrameWork::tag::mainCamera;
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = kCameraFieldOfView;
    cam->farClipPlane = 300;
    cam->backgroundColor = {0.42f, 0.62f, 0.36f, 1};
    auto* fly = camera->AddComponent<FightCamera>();
    camera->transform->SetPosition(fly->beginPos);
    // The camera starts at beginPos but is already turned as if it stood at endPos looking at the
    // origin: the direction from there is 0 - endPos. With an endPos of (0, 10, -10) that would be
    // (0, -10, 10), down and forward. An endPos at the origin would give no direction.
    camera->transform->SetRotation(engine::Mathf::LookRotation(-fly->endPos));
    camera->AddComponent<ScreenShake>()->cam = cam;

    // The full-screen green flash, just in front of the lens.
    GameObject* green = world.CreateGameObject("screenEffect", camera->transform);
    // Local to the camera, so the effect stays two units ahead of it wherever the camera moves.
    green->transform->SetLocalPosition({0, 0, 2});
    auto* effect = green->AddComponent<engine::ParticleSystem>();
    effect->preset = "screenGreen";
    return camera;
}

// The boss's green flash the battle controller plays, built with the camera.
engine::ParticleSystem* ScreenEffectOf(GameObject* camera) {
    // Looked up by the name BuildCamera gives the child, so the two strings have to change
    // together. Without such a child the result is null.
    Transform* effect = camera->transform->Find("screenEffect");
    return effect ? effect->gameObject->GetComponent<engine::ParticleSystem>() : nullptr;
}

// The small stage the end-of-battle models stand on, filmed into the game-over panel.
std::vector<engine::Ref<Transform>> BuildGameOverStage(World& world) {
    GameObject* stage = world.CreateGameObject("GameOverStage");
    stage->transform->SetPosition(kGameOverStage);
    GameObject* camera = world.CreateGameObject("gameOverCamera", stage->transform);
    camera->transform->SetLocalPosition({0, 3.2f, -9.0f});
    // LookAt takes a world position, unlike the local one set above, so the stage's own position
    // is added. The camera, 3.2 up and 9 back, aims at a point 0.9 above the stage and looks down
    // by about 14 degrees.
    camera->transform->LookAt(kGameOverStage + glm::vec3(0, 0.9f, 0));
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 30;
    // The camera stands at world z = -409 and faces +z, so its view ends near z = -369, far short
    // of the battle around the origin.
    cam->farClipPlane = 40;
    // With a target texture the camera draws there and not on the screen. HeroViewLook finds this
    // camera by its name and shows the texture.
    cam->targetTexture = engine::RenderTexture::Create(kGameOverTexture, kGameOverTexture);
    cam->clearFlags = engine::ClearFlags::SolidColor;
    // Alpha 0 leaves the area around the models transparent, so the panel's round backdrop can
    // show through.
    cam->backgroundColor = {0, 0, 0, 0};
    GameObject* anchor = world.CreateGameObject("heroModelFather0", stage->transform);
    anchor->transform->SetLocalScale(glm::vec3(1.3f));
    // Half a turn makes the models face -z, towards the stage camera.
    anchor->transform->SetLocalEulerAngles({0, 180, 0});
    // A list with a single entry, since the manager's heroModelFather holds several anchors.
    return {anchor->transform};
}

// Builds one battle scene for the given arena. The order follows the needs: the camera exists
// before its flash is handed to the manager, and the display and arena exist before the two sides
// are attached to them.
void BuildBattle(World& world, const std::string& sceneName) {
    GameObject* managers = world.CreateGameObject("BattleManagers");
    managers->AddComponent<FrameWork::Manager>();
    managers->AddComponent<AudioManager>();

    GameObject* camera = BuildCamera(world);
    GameObject* light = world.CreateGameObject("Directional Light");
    light->AddComponent<engine::Light>();
    light->transform->SetEulerAngles({50, 30, 0});
    GameObject* arena = world.Instantiate(ArenaModelOf(sceneName));
    // An empty object stands in when the model can't be created, so the sides still get a root for
    // their 3D objects.
    if (!arena) arena = world.CreateGameObject("arena");

    // The name comes from BloodShow's own constant, so both places agree on it. The pointer itself
    // is not needed here.
    GameObject* bars = ui::MakeCanvas(world, BloodShow::kCanvasName, -1);
    (void)bars;
    GameObject* canvas = ui::MakeCanvas(world, "Canvas");
    Hud hud = BuildHud(world, canvas);
    // These three fields depend on objects outside the display, so they are filled in here after
    // BuildHud has returned.
    hud.manager->screenEffect = ScreenEffectOf(camera);
    hud.manager->heroScale = kActorScale;
    hud.manager->heroModelFather = BuildGameOverStage(world);

    GameObject* spawner = world.CreateGameObject("EnemyBorn");
    spawner->AddComponent<EnemyBorn>();

    BattleSceneParts parts;
    parts.sceneName = sceneName;
    parts.hud = hud.root->transform;
    parts.uiParent = hud.uiParent;
    parts.world = arena->transform;
    // Both calls read parts, so its fields have to be set by now. The player's side does nothing
    // when hud is null.
    BuildPlayerSide(world, parts);
    BuildPartnerSide(world, parts);
    // Panels open above everything the sides added to the display.
    hud.uiParent->SetAsLastSibling();
}

}  // namespace

// Gives other scenes the same camera the battles use; a change in BuildCamera therefore changes
// their view as well.
GameObject* BuildBattleCamera(World& world) {
    return BuildCamera(world);
}

void RegisterBattleScenes(World& world) {
    world.RegisterTemplate(std::string(FrameWork::tpl::gameOverPanel.path()), BuildGameOverPanel);
    // One battle per arena the stage table names; a stage map without its arena model is
    // a fault of the authored files, and the stage table check refuses the stage.
    const std::vector<std::string> arenas = ReadStageManifest(world.services().assets).arenas;
    // The scene index comes from the position in the table, and a skipped arena still uses up its
    // number. If the second of three arenas has no model, the third keeps kFirstBattleIndex + 2.
    for (size_t i = 0; i < arenas.size(); ++i) {
        const std::string& name = arenas[i];
        // The arena models have to be registered before this runs. RegisterAll loads the prefab
        // files only afterwards, so on a fresh world a model that exists only as a prefab would
        // not be found here.
        if (!world.HasTemplate(ArenaModelOf(name))) {
            // Reported and skipped instead of stopping, so the other arenas are still registered
            // and one run can list several faults.
            ReportLoadError(fmt::format("Configs/Stages.json: stageMap \"{}\" has no arena model {}", name,
                                        ArenaModelOf(name)));
            continue;
        }
        // The name is captured by copy because the arenas list ends with this function, while the
        // world keeps the builder for later.
        world.RegisterScene(name, FrameWork::scene::kFirstBattleIndex + static_cast<int>(i),
                            [name](World& w) { BuildBattle(w, name); });
    }
}

}  // namespace content::battle
