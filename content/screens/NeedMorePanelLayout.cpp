// Layout of the offer panel: a framed window over a shade, the resource's picture on a
// turning ring, the amount, today's remaining offers, a video button and a close button.
#include "content/screens/NeedMorePanelLayout.h"

#include "content/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BackKeyTarget.h"
#include "game/core/TemplatePaths.h"
#include "game/services/NeedMorePanel.h"

namespace content {

namespace {

using namespace content::ui;
using engine::GameObject;
using engine::Ref;

// Builds the panel's object tree, hands the parts that change to a NeedMorePanel on the root, and
// routes the two buttons back to it. Unlike a root made by PanelRoot, this one gets no canvas of
// its own when parent is null.
GameObject* BuildNeedMorePanel(engine::World& world, engine::Transform* parent) {
    GameObject* root = world.CreateGameObject<engine::RectTransform>("needMoreAdPanel", parent);
    RectOf(root)->Stretch();
    GameObject* window = ModalWindow(root->transform, {860, 900}, "额外金币");
    auto* panel = root->AddComponent<NeedMorePanel>();
    // ModalWindow makes the title itself, so it is fetched by name; this relies on the window
    // keeping a child "titleText" with a Text on it.
    panel->titleText = window->transform->Find("titleText")->gameObject->GetComponent<engine::Text>();

    // The ring is made before the picture and shares its centre, so it lies behind it: 420 against
    // 220 across leaves a rim of 100 on each side.
    engine::Image* ring = MakeImage(window->transform, "roundBg", "glow", Place{{0, 80}, {420, 420}},
                                    glm::vec4(1, 0.9f, 0.5f, 0.9f));
    ring->raycastTarget = false;
    panel->roundBg = ring->transform;
    engine::Image* picture = MakeImage(window->transform, "getImage", "coin", Place{{0, 80}, {220, 220}});
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    panel->getImage = picture;
    // Coin comes first and grenade second; the picture above starts on the first entry.
    panel->getSprites = {"coin", "grenade"};
    panel->getNumText = Label(window->transform, "getNumText", "X500", Place{{0, -110}, {600, 90}}, 64,
                              Palette::Orange, engine::TextAnchor::MiddleCenter, false);
    panel->showText = Label(window->transform, "showText", "", Place{{0, -200}, {760, 70}}, 36, Palette::Ink,
                            engine::TextAnchor::MiddleCenter, false);

    // The listeners outlive this function, so they hold a handle and test it before the call
    // instead of keeping the raw pointer.
    Ref<NeedMorePanel> self(panel);
    engine::Button* get = MakeButton(window->transform, "GetRequest", "领取",
                                     Place{{0, 110}, {440, 140}, {0.5f, 0}}, "button_green", 50);
    MakeImage(get->transform, "videoBadge", "video", Place{{-150, 4}, {80, 80}})->raycastTarget = false;
    get->onClick.AddListener([self] {
        if (self) self->GetRequest();
    });
    engine::Button* cancel = CloseButton(window->transform, "Cancel");
    cancel->onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    BackKeyTarget::PressOnBack(root, cancel);
    return root;
}

}  // namespace

void RegisterNeedMorePanel(engine::World& world) {
    // The key comes from the shared template constant, so the registration follows if that path
    // changes.
    world.RegisterTemplate(std::string(FrameWork::tpl::needMoreAdPanel.path()), BuildNeedMorePanel);
}

}  // namespace content
