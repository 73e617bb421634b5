// Start-up scenes and the battle-parent template.
#include "content/scenes/StartupScenes.h"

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
#include "game/services/SdkStartup.h"

namespace content {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::World;

GameObject* MakeCanvas(World& world) {
    GameObject* canvas = world.CreateGameObject<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

GameObject* MakeUi(World& world, const char* name, engine::Transform* parent) {
    return world.CreateGameObject<RectTransform>(name, parent);
}

RectTransform* Rect(GameObject* object) {
    return static_cast<RectTransform*>(object->transform);
}

GameObject* MakeLabel(World& world, const char* name, engine::Transform* parent, const char* text, int size) {
    GameObject* label = MakeUi(world, name, parent);
    auto* widget = label->AddComponent<engine::Text>();
    widget->text = text;
    widget->fontSize = size;
    widget->raycastTarget = false;
    return label;
}

void BuildLogo(World& world) {
    GameObject* canvas = MakeCanvas(world);
    GameObject* background = MakeUi(world, "background", canvas->transform);
    Rect(background)->Stretch();
    background->AddComponent<engine::Image>()->color = {0.08f, 0.09f, 0.12f, 1.0f};
    GameObject* logo = MakeLabel(world, "logo", canvas->transform, "RINGFIRE", 96);
    Rect(logo)->sizeDelta = {900, 200};
    world.CreateGameObject("AsyncLoadScene")->AddComponent<AsyncLoadScene>();
    // Advertising, social and analytics start here once and stay for the whole run.
    StartOutsideServices(world);
}

// A horizontal bar whose fill stretches from the left edge to the value.
engine::Slider* MakeProgressBar(World& world, engine::Transform* parent) {
    GameObject* bar = MakeUi(world, "slider", parent);
    Rect(bar)->sizeDelta = {800, 40};
    Rect(bar)->SetAnchoredPosition({0, -600});
    bar->AddComponent<engine::Image>()->color = {0.2f, 0.2f, 0.25f, 1.0f};
    GameObject* fillArea = MakeUi(world, "Fill Area", bar->transform);
    Rect(fillArea)->Stretch();
    GameObject* fill = MakeUi(world, "Fill", fillArea->transform);
    Rect(fill)->Stretch();
    fill->AddComponent<engine::Image>()->color = {0.95f, 0.6f, 0.1f, 1.0f};
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->fillRect = Rect(fill);
    return slider;
}

void BuildLoading(World& world) {
    GameObject* canvas = MakeCanvas(world);
    GameObject* background = MakeUi(world, "background", canvas->transform);
    Rect(background)->Stretch();
    background->AddComponent<engine::Image>()->color = {0.08f, 0.09f, 0.12f, 1.0f};
    GameObject* label = MakeLabel(world, "loadingText", canvas->transform, "Loading...", 48);
    Rect(label)->sizeDelta = {600, 80};
    Rect(label)->SetAnchoredPosition({0, -520});
    engine::Slider* slider = MakeProgressBar(world, canvas->transform);
    GameObject* controller = world.CreateGameObject("Loading");
    controller->AddComponent<Loading>()->slider = slider;
    controller->AddComponent<FrameWork::Manager>();
    controller->AddComponent<AudioManager>();
}

GameObject* BuildAllparent(World& world, engine::Transform* parent) {
    GameObject* set = world.CreateGameObject("Allparent", parent);
    world.CreateGameObject("EnemyParent", set->transform);
    world.CreateGameObject("EffectParent", set->transform);
    world.CreateGameObject("BulletParent", set->transform);
    set->AddComponent<GameParentManager>();
    return set;
}

}  // namespace

void RegisterStartupScenes(World& world) {
    world.RegisterScene("beginLogo", 0, BuildLogo);
    world.RegisterScene("beginLoading", 1, BuildLoading);
    world.RegisterTemplate(GameParentManager::kTemplatePath, BuildAllparent);
}

}  // namespace content
