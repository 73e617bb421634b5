// The demo scene's layout and its three small behaviours.
#include "content/demo/DemoScene.h"

#include <fmt/format.h>

#include <cmath>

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

std::string CounterLabel(long long clicks) {
    return fmt::format("点击 {}", clicks);
}

namespace {

// Counts the button's clicks, continuing from the stored count.
class DemoCounter : public engine::Component {
  public:
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Button> demoButton;
    long long clicks = 0;

    void Awake() override {
        if (auto* store = world().services().settings) clicks = store->GetInt(kClicksKey);
        Show();
        if (auto* button = demoButton.get()) button->onClick.AddListener([this] { OnDemoButton(); });
    }
    // Space counts too, so scripts and players can try the keyboard.
    void Update() override {
        if (engine::Input::GetKeyDown(engine::Key::Space)) OnDemoButton();
    }
    void OnDemoButton() {
        ++clicks;
        if (auto* store = world().services().settings) store->SetInt(kClicksKey, clicks);
        Show();
    }
    std::string TypeName() const override { return "DemoCounter"; }

  private:
    void Show() {
        if (auto* text = counterText.get()) text->text = CounterLabel(clicks);
    }
};

// Follows the pointer while dragged, so scripts can check where a drag ended.
class DemoDragHandle : public engine::Component, public engine::IDragHandler {
  public:
    void OnDrag(engine::PointerEventData& data) override {
        transform->SetPosition(glm::vec3(data.position, transform->position().z));
    }
    std::string TypeName() const override { return "DemoDragHandle"; }
};

// Circles the origin in the ground plane, a full turn every `period` seconds.
class DemoMover : public engine::Component {
  public:
    float radius = 2.0f;
    float period = 4.0f;
    void Update() override {
        double angle = engine::Time::time() * 2.0 * M_PI / period;
        transform->SetPosition({radius * static_cast<float>(std::cos(angle)), 0.5f,
                                radius * static_cast<float>(std::sin(angle))});
    }
    std::string TypeName() const override { return "DemoMover"; }
};

RectTransform* AddWidget(engine::World& world, const std::string& name, engine::Transform* parent,
                         glm::vec2 position, glm::vec2 size) {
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
    auto* counter = panel->AddComponent<DemoCounter>();

    AddText(world, "title", panel->transform, {0, 700}, {900, 120}, "演示 Demo");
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
        GameObject* dot =
            AddWidget(world, "dot", dots->transform, {-225.0f + 150.0f * i, 0}, {80, 80})->gameObject;
        dot->AddComponent<engine::Image>()->raycastTarget = false;
        if (i == 3) dot->SetActive(false);
    }
}

}  // namespace

void Register(engine::World& world) {
    world.RegisterScene(FrameWork::scene::demo.copy(), FrameWork::scene::demo.index, [](engine::World& w) {
        BuildWorld(w);
        BuildCanvas(w);
    });
}

}  // namespace content::demo
