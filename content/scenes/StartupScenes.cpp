// Start-up scenes and the battle-parent template.
#include "content/scenes/StartupScenes.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AsyncLoadScene.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/Loading.h"
#include "game/core/Manager.h"
#include "game/core/SceneNames.h"
#include "game/core/TemplatePaths.h"
#include "game/core/UIText.h"
#include "game/services/SdkStartup.h"

namespace content {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::World;

// The root is created with a RectTransform so that the widgets parented to it can be laid out
// against it.
GameObject* MakeCanvas(World& world) {
    GameObject* canvas = world.CreateGameObject<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

GameObject* MakeUi(World& world, const char* name, engine::Transform* parent) {
    return world.CreateGameObject<RectTransform>(name, parent);
}

// The cast is unchecked, so pass only objects created with a RectTransform, as MakeCanvas and
// MakeUi do.
RectTransform* Rect(GameObject* object) {
    return static_cast<RectTransform*>(object->transform);
}

// Returns the object, not the text component, because callers go on to size and place it through
// Rect. The label takes no pointer hits, so it cannot block a widget under it.
GameObject* MakeLabel(World& world, const char* name, engine::Transform* parent, const char* text, int size) {
    GameObject* label = MakeUi(world, name, parent);
    auto* widget = label->AddComponent<engine::Text>();
    widget->text = text;
    widget->fontSize = size;
    widget->raycastTarget = false;
    return label;
}

// The game's backdrop under a dark veil, so what lies on it reads well.
void Backdrop(World& world, engine::Transform* canvas, const char* sprite) {
    // Creation order sets the layering: plain colour, then picture, then veil. Callers run
    // Backdrop before adding their own widgets, so those end up above the veil.
    GameObject* background = MakeUi(world, "background", canvas);
    Rect(background)->Stretch();
    background->AddComponent<engine::Image>()->color = {0.08f, 0.09f, 0.12f, 1.0f};
    GameObject* picture = MakeUi(world, "backdrop", canvas);
    Rect(picture)->Stretch();
    auto* image = picture->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    GameObject* veil = MakeUi(world, "veil", canvas);
    Rect(veil)->Stretch();
    auto* shade = veil->AddComponent<engine::Image>();
    // At 0.55 opacity the veil lets 45% of the picture through: a full red channel of 1.0 comes
    // out near 0.05 * 0.55 + 0.45 = 0.48.
    shade->color = {0.05f, 0.04f, 0.08f, 0.55f};
    shade->raycastTarget = false;
}

GameObject* MakeEmblem(World& world, engine::Transform* parent, glm::vec2 at, float size) {
    GameObject* logo = MakeUi(world, "logoImage", parent);
    Rect(logo)->sizeDelta = {size, size};
    Rect(logo)->SetAnchoredPosition(at);
    auto* image = logo->AddComponent<engine::Image>();
    image->sprite = "logo";
    // The box is square, so a sprite of another shape is fitted inside it rather than distorted.
    image->preserveAspect = true;
    image->raycastTarget = false;
    return logo;
}

void BuildLogo(World& world) {
    GameObject* canvas = MakeCanvas(world);
    Backdrop(world, canvas->transform, "background0");
    MakeEmblem(world, canvas->transform, {0, 160}, 640);
    GameObject* logo = MakeLabel(world, "logo", canvas->transform, "RINGFIRE", 120);
    Rect(logo)->sizeDelta = {1000, 170};
    // Measured from centred pivots, the emblem reaches from 480 down to -160 and this 170-high
    // title starts at -175, which leaves a gap of 15. Change the emblem's size or position and
    // this offset together.
    Rect(logo)->SetAnchoredPosition({0, -260});
    logo->GetComponent<engine::Text>()->color = {1.0f, 0.82f, 0.25f, 1.0f};
    world.CreateGameObject("AsyncLoadScene")->AddComponent<AsyncLoadScene>();
    // Advertising, social and analytics start here once and stay for the whole run.
    StartOutsideServices(world);
}

// A horizontal bar whose fill stretches from the left edge to the value.
engine::Slider* MakeProgressBar(World& world, engine::Transform* parent) {
    GameObject* bar = MakeUi(world, "slider", parent);
    Rect(bar)->sizeDelta = {820, 56};
    Rect(bar)->SetAnchoredPosition({0, -420});
    auto* track = bar->AddComponent<engine::Image>();
    track->sprite = "progress_bg";
    track->type = engine::ImageType::Sliced;
    GameObject* fillArea = MakeUi(world, "Fill Area", bar->transform);
    // The inset of 6 on each side keeps the track's rim visible around the fill: a bar of 820 by
    // 56 leaves 808 by 44.
    Rect(fillArea)->Stretch({6, 6}, {-6, -6});
    GameObject* fill = MakeUi(world, "Fill", fillArea->transform);
    Rect(fill)->Stretch();
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->sprite = "progress_fill";
    fillImage->type = engine::ImageType::Sliced;
    fillImage->color = {1.0f, 0.78f, 0.2f, 1.0f};
    auto* slider = bar->AddComponent<engine::Slider>();
    // The bar only displays progress, so the player must not be able to drag it.
    slider->interactable = false;
    // The slider resizes this rect within its parent, the inset area, so a half-full bar is about
    // 404 wide and still clear of the rim.
    slider->fillRect = Rect(fill);
    return slider;
}

// What the loading screen may tell the player while it waits.
std::vector<std::string> LoadingTips() {
    return {"拖动两个相同的英雄合成更强的英雄", "伙伴会和你一起战斗", "手雷可以消灭全屏的僵尸",
            "每天签到可以领取奖励", "滑动屏幕控制枪手转向"};
}

void BuildLoading(World& world) {
    GameObject* canvas = MakeCanvas(world);
    Backdrop(world, canvas->transform, "background1");
    MakeEmblem(world, canvas->transform, {0, 260}, 520);
    GameObject* label = MakeLabel(world, "loadingText", canvas->transform, "加载中", 48);
    Rect(label)->sizeDelta = {600, 80};
    Rect(label)->SetAnchoredPosition({0, -330});
    label->AddComponent<UIText>();
    engine::Slider* slider = MakeProgressBar(world, canvas->transform);
    GameObject* percent = MakeLabel(world, "progressText", canvas->transform, "0%", 40);
    Rect(percent)->sizeDelta = {300, 60};
    // Same position as the bar from MakeProgressBar, so the percentage sits over it. It has to be
    // created after the bar to be drawn on top, and both positions must move together.
    Rect(percent)->SetAnchoredPosition({0, -420});
    percent->GetComponent<engine::Text>()->color = {1.0f, 1.0f, 1.0f, 1.0f};
    // Starts empty; the text component and the list of tips are both handed to Loading below.
    GameObject* tip = MakeLabel(world, "tipText", canvas->transform, "", 40);
    Rect(tip)->sizeDelta = {900, 130};
    Rect(tip)->SetAnchoredPosition({0, -540});
    tip->GetComponent<engine::Text>()->color = {0.92f, 0.9f, 0.85f, 1.0f};
    // The controller stands outside the canvas because it has nothing to draw. Loading reaches the
    // widgets only through the pointers assigned here, so a widget that is rebuilt or replaced
    // must be assigned again.
    GameObject* controller = world.CreateGameObject("Loading");
    auto* loading = controller->AddComponent<Loading>();
    loading->slider = slider;
    loading->progressText = percent->GetComponent<engine::Text>();
    loading->tipText = tip->GetComponent<engine::Text>();
    loading->tips = LoadingTips();
    controller->AddComponent<FrameWork::Manager>();
    controller->AddComponent<AudioManager>();
}

// The three groups hang under one root, which is returned as the template's instance, so moving or
// destroying that root takes them all along. GameParentManager is added once the groups exist.
GameObject* BuildAllparent(World& world, engine::Transform* parent) {
    GameObject* set = world.CreateGameObject("Allparent", parent);
    world.CreateGameObject("EnemyParent", set->transform);
    world.CreateGameObject("EffectParent", set->transform);
    world.CreateGameObject("BulletParent", set->transform);
    set->AddComponent<GameParentManager>();
    return set;
}

}  // namespace

// Passes the builders on without calling them. Scenes are registered under both a name and an
// index taken from the same constant, so the two cannot drift apart; the template is registered
// under its path, and its builder also receives a parent.
void RegisterStartupScenes(World& world) {
    world.RegisterScene(FrameWork::scene::beginLogo.copy(), FrameWork::scene::beginLogo.index, BuildLogo);
    world.RegisterScene(FrameWork::scene::beginLoading.copy(), FrameWork::scene::beginLoading.index,
                        BuildLoading);
    world.RegisterTemplate(std::string(FrameWork::tpl::allParent.path()), BuildAllparent);
}

}  // namespace content
