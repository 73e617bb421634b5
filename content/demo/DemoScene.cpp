// The demo scene's layout.
#include "content/demo/DemoScene.h"

#include <fmt/format.h>

#include <cmath>

#include "content/demo/DemoCounter.h"
#include "content/demo/DemoDragHandle.h"
#include "content/demo/DemoMover.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/UI.h"
#include "game/core/SceneNames.h"
#include "game/core/TagNames.h"

namespace content::demo {

using engine::GameObject;
using engine::RectTransform;

// Registers two scenes by handing the world a builder for each. The demo's builder lays out a
// camera, a light and a circling sphere, then a canvas whose panel holds the counter, its button,
// a drag handle and a row of dots. Small helpers create the widgets under a given parent, and the
// counter receives its text and button as they are made. The label format is shared with the
// counter component, which writes it at start and after each click.
std::string CounterLabel(long long clicks) {
    return fmt::format("点击 {}", clicks);
}

namespace {

RectTransform* AddWidget(engine::World& world, const std::string& name, engine::Transform* parent,
                         glm::vec2 position, glm::vec2 size) {
    // The object is created with a RectTransform as its transform, which is what makes the
    // static_cast below valid.
    GameObject* g = world.CreateGameObject<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(g->transform);
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Text* AddText(engine::World& world, const std::string& name, engine::Transform* parent,
                      glm::vec2 position, glm::vec2 size, const std::string& text) {
    auto* label = AddWidget(world, name, parent, position, size)->gameObject->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 48;
    // Labels take no pointer hits, so the one lying over the demo button does not catch the click
    // meant for it.
    label->raycastTarget = false;
    return label;
}

void BuildWorld(engine::World& world) {
    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->tag = FrameWork::tag::mainCamera;
    camera->AddComponent<engine::Camera>();
    camera->transform->SetPosition({0, 6, -8});
    camera->transform->LookAt({0, 0, 0});

    GameObject* light = world.CreateGameObject("Directional Light");
    light->AddComponent<engine::Light>();
    light->transform->SetEulerAngles({50, -30, 0});

    GameObject* mover = world.CreateGameObject("mover");
    mover->AddComponent<engine::MeshRenderer>()->shape = engine::PrimitiveShape::Sphere;
    mover->AddComponent<DemoMover>();
}

void BuildCanvas(engine::World& world) {
    GameObject* canvas = world.CreateGameObject<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Transform* root = canvas->transform;

    GameObject* panel = AddWidget(world, "DemoPanel", root, {0, 0}, {1080, 1920})->gameObject;
    static_cast<RectTransform*>(panel->transform)->Stretch();
    // The counter is added before its text and button exist; both references are filled in below,
    // once those widgets are made.
    auto* counter = panel->AddComponent<DemoCounter>();

    AddText(world, "title", panel->transform, {0, 700}, {900, 120}, "演示 Demo");
    // The text starts empty because the counter's Show writes the real label from the stored
    // count.
    counter->counterText = AddText(world, "counterText", panel->transform, {0, 400}, {600, 100}, "");

    GameObject* button = AddWidget(world, "demoButton", panel->transform, {0, 200}, {400, 140})->gameObject;
    button->AddComponent<engine::Image>()->color = {0.95f, 0.6f, 0.2f, 1};
    counter->demoButton = button->AddComponent<engine::Button>();
    AddText(world, "label", button->transform, {0, 0}, {400, 140}, "按我");

    GameObject* handle =
        AddWidget(world, "dragHandle", panel->transform, {-300, -300}, {160, 160})->gameObject;
    handle->AddComponent<engine::Image>()->sprite = "";
    handle->AddComponent<DemoDragHandle>();

    // Three dots shown and a fourth kept hidden, like a pooled item.
    GameObject* dots = AddWidget(world, "dots", panel->transform, {0, -600}, {600, 100})->gameObject;
    for (int i = 0; i < 4; ++i) {
        // The centres fall at x = -225, -75, 75 and 225, so the four places are symmetric about
        // the row's middle; with the last one hidden, the visible dots sit left of centre.
        GameObject* dot =
            AddWidget(world, "dot", dots->transform, {-225.0f + 150.0f * i, 0}, {80, 80})->gameObject;
        dot->AddComponent<engine::Image>()->raycastTarget = false;
        if (i == 3) dot->SetActive(false);
    }
}

}  // namespace

void Register(engine::World& world) {
    // The builders capture nothing and work only on the world passed to them, so they hold no
    // reference to the one they were registered with.
    world.RegisterScene(FrameWork::scene::demo.copy(), FrameWork::scene::demo.index, [](engine::World& w) {
        BuildWorld(w);
        BuildCanvas(w);
    });
    // Only a camera clearing the screen: the memory and frame floor benchmarks subtract.
    world.RegisterScene(FrameWork::scene::empty.copy(), FrameWork::scene::empty.index, [](engine::World& w) {
        GameObject* camera = w.CreateGameObject("Main Camera");
        camera->tag = FrameWork::tag::mainCamera;
        camera->AddComponent<engine::Camera>();
    });
}

}  // namespace content::demo
