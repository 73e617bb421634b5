// The main menu scene and its popup and flying-icon templates.
#include "content/screens/MainScene.h"

#include <array>
#include <memory>

#include "content/screens/BarButtonLook.h"
#include "content/screens/IdleSpin.h"
#include "content/screens/PopupRise.h"
#include "content/ui/OnClick.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/enemies/CoinFly.h"
#include "game/battle/enemies/InforShow.h"
#include "game/board/AllModelRenderControl.h"
#include "game/board/TarnisSmoothUi3DCamera.h"
#include "game/core/AudioManager.h"
#include "game/core/BackKeyTarget.h"
#include "game/core/Manager.h"
#include "game/core/SceneNames.h"
#include "game/core/TemplatePaths.h"
#include "game/ui/BeginUI.h"
#include "game/ui/HeadInfor.h"

namespace content {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::World;
namespace Palette = ui::Palette;
using ui::OnClick;
using ui::Place;
using ui::RectOf;

// Large enough that phones up to 1440 pixels wide see the stage unmagnified, never blurred.
constexpr int kStageTextureSize = 1440;
// The fight tab's models stand on two turntables; the stage camera looks at them from +z,
// where screen-left is world +x.
constexpr glm::vec3 kHeroSpot{0.75f, 0, 0};
constexpr glm::vec3 kFriendSpot{-1.35f, 0, 0.6f};
// The camera sits 2.1 up and aims at 1.05, a drop of 1.05 over 7.6 units, so it looks down by
// about 8 degrees and the tops of the turntables stay visible.
constexpr glm::vec3 kStageCamera{0, 2.1f, 7.6f};
constexpr glm::vec3 kStageLookAt{-0.2f, 1.05f, 0};

// The static local is built on the first call, and later calls return the same controller, so the
// tabs of the bar share one graph. Changing it through one button's animator would change it for
// the others too.
std::shared_ptr<const engine::AnimatorController> BarButtonController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "barButton";
        c->AddState("normal", 0.2f).AddState("selected", 0.2f).AddBool("move");
        // Both directions are needed because "move" is a bool: true leads to "selected" and false
        // leads back. Without the second transition, a tab once selected could not return to
        // "normal".
        c->AddTransition("normal", "selected").When(engine::AnimatorConditionMode::If, "move");
        c->AddTransition("selected", "normal").When(engine::AnimatorConditionMode::IfNot, "move");
        return c;
    }();
    return controller;
}

// Built once and shared by the popups, like the bar's controller. The trigger is wired from any
// state, so it does not depend on the popup resting in "idle", and no transition leads from "move"
// back to "idle". The length of "move" comes from InforShow, so the two cannot drift apart.
std::shared_ptr<const engine::AnimatorController> PopupController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "inforShow";
        c->AddState("idle", 1.0f).AddState("move", InforShow::kShowSeconds, false).AddTrigger("move");
        c->AddAnyStateTransition("move").When(engine::AnimatorConditionMode::If, "move");
        return c;
    }();
    return controller;
}

// ---------------------------------------------------------------------------------------------
// Layout helpers

// A strip along the top or bottom edge, as wide as its parent.
GameObject* EdgeStrip(Transform* parent, const std::string& name, bool top, float height) {
    GameObject* strip = parent->world().CreateGameObject<RectTransform>(name, parent);
    RectTransform* rect = RectOf(strip);
    // One value drives both the anchors and the pivot, so the strip grows inward from its edge.
    // With a top edge of 1 and a pivot of 0.5, half the strip would hang outside the parent.
    const float edge = top ? 1.0f : 0.0f;
    rect->SetAnchors({0, edge}, {1, edge});
    rect->pivot = {0.5f, edge};
    // The anchors span the parent from 0 to 1 in x, so a width delta of 0 means exactly the
    // parent's width. In y both anchors coincide, so the delta is the height itself.
    rect->SetSizeDelta({0, height});
    rect->SetAnchoredPosition({0, 0});
    return strip;
}

// Hands back the pointer it was given, so it can wrap a creating call in one expression. It
// dereferences the image without a check, so the argument must not be null.
engine::Image* Sliced(engine::Image* image) {
    image->type = engine::ImageType::Sliced;
    return image;
}

// ---------------------------------------------------------------------------------------------
// The 3D stage of the fight tab

struct Stage3D {
    // The raw pointers refer to objects created in the world. BuildMainScene passes them on to the
    // menu once the interface exists.
    GameObject* camera = nullptr;
    // The link between the two halves of the picture: the stage camera draws into this texture and
    // the fight tab's RawImage shows it.
    std::shared_ptr<engine::RenderTexture> texture;
    // The slot is a child of the turntable, so a model placed in the slot turns with the table
    // while keeping its own local pose.
    Transform* heroTurntable = nullptr;
    Transform* heroSlot = nullptr;
    Transform* friendSlot = nullptr;
};

// Returns the unscaled table rather than the disc. The flattening scale sits on the disc child
// alone; if it were on the table, models parented there would be squashed as well.
Transform* Turntable(World& world, Transform* stage, const std::string& name, glm::vec3 spot, float radius) {
    GameObject* table = world.CreateGameObject(name, stage);
    table->transform->SetLocalPosition(spot);
    GameObject* disc = world.CreateGameObject("disc", table->transform);
    auto* mesh = disc->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::PrimitiveShape::Cylinder;
    mesh->color = {0.35f, 0.27f, 0.22f, 1};
    mesh->outline = true;
    disc->transform->SetLocalPosition({0, -0.06f, 0});
    // The scale is a diameter, hence the doubling: the hero's radius of 0.85 gives 1.7 and the
    // friend's 0.6 gives 1.2.
    disc->transform->SetLocalScale({radius * 2, 0.06f, radius * 2});
    return table->transform;
}

// Builds the stage outside the canvas as ordinary world objects. It has to run before the fight
// tab is built, because the tab needs the finished texture.
Stage3D BuildStage(World& world) {
    Stage3D out;
    GameObject* stage = world.CreateGameObject("MenuStage");
    out.texture = engine::RenderTexture::Create(kStageTextureSize, kStageTextureSize);

    out.camera = world.CreateGameObject("outlineCamera", stage->transform);
    // The position must be set before LookAt, since the turn is worked out from where the camera
    // stands at that moment.
    out.camera->transform->SetPosition(kStageCamera);
    out.camera->transform->LookAt(kStageLookAt);
    auto* camera = out.camera->AddComponent<engine::Camera>();
    camera->fieldOfView = 27;
    camera->targetTexture = out.texture;
    camera->clearFlags = engine::ClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 0};  // the backdrop shows around the models
    // Leaves out the preview layers used by AllModelRenderControl, so its models never appear in
    // the menu picture. The light below carries the same mask, so it does not light them either.
    camera->cullingMask = ~AllModelRenderControl::kPreviewMask;

    GameObject* light = world.CreateGameObject("stageLight", stage->transform);
    light->transform->SetEulerAngles({40, 160, 0});
    auto* sun = light->AddComponent<engine::Light>();
    sun->intensity = 1.2f;
    sun->cullingMask = ~AllModelRenderControl::kPreviewMask;

    out.heroTurntable = Turntable(world, stage->transform, "player", kHeroSpot, 0.85f);
    out.heroSlot = world.CreateGameObject("heroModelFather0", out.heroTurntable)->transform;
    // The component sits on the turntable and is also given it as its player, so the disc and the
    // model in the slot move as one.
    auto* heroTurn = out.heroTurntable->gameObject->AddComponent<TarnisSmoothUi3DCamera>();
    heroTurn->player = out.heroTurntable;
    heroTurn->isHero = true;

    Transform* friendTable = Turntable(world, stage->transform, "friendPlayer", kFriendSpot, 0.6f);
    // A starting turn of 20 degrees for the friend's table; the slot created below inherits it.
    friendTable->SetLocalEulerAngles({0, 20, 0});
    out.friendSlot = world.CreateGameObject("friendModelFather0", friendTable)->transform;
    // The scale is on the slot and not on the table, so the friend's model shrinks to 0.8 while
    // its disc keeps the radius asked for.
    out.friendSlot->SetLocalScale(glm::vec3(0.8f));
    auto* friendTurn = friendTable->gameObject->AddComponent<TarnisSmoothUi3DCamera>();
    friendTurn->player = friendTable;
    friendTurn->isHero = false;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Header

HeadInfor* BuildHeader(Transform* root, BeginUI* menu) {
    // The component made here is returned because the scene later needs its icon positions as the
    // landing points for flying coins.
    GameObject* header = EdgeStrip(root, "HeadInfor", true, kHeaderHeight);
    Sliced(header->AddComponent<engine::Image>())->sprite = "header_bg";
    auto* head = header->AddComponent<HeadInfor>();

    struct Counter {
        const char* group;
        const char* icon;
        const char* textName;
    };
    // The order is a contract. The index picks the text field below and the slot in images, and
    // BuildFlyIcon lists its sprites in the same order: power, coin, grenade. Reordering one alone
    // would send icons to the wrong counter.
    const std::array<Counter, 3> counters{{{"fightNum", "power", "fightNumText"},
                                           {"goldNum", "coin", "goldNumText"},
                                           {"airSup", "grenade", "airSupText"}}};
    const float pillWidth = 240, firstCentre = 180, gap = 262;
    for (size_t i = 0; i < counters.size(); ++i) {
        // Measured from the header's top left corner, the centres fall at 180, 442 and 704. With
        // pills 240 wide that leaves gaps of 22, and the last pill ends at 824, just short of the
        // shop button on a 1080 wide layout.
        const Place pill{{firstCentre + gap * static_cast<float>(i), -85}, {pillWidth, 84}, {0, 1}};
        engine::Image* back =
            Sliced(ui::MakeImage(header->transform, counters[i].group, "progress_bg", pill, {1, 1, 1, 0.9f}));
        back->raycastTarget = false;
        // The icon straddles the pill's left end: its centre is at -114 and it covers -162 to -66.
        // The text box covers -45 to 105, so the number stays clear of the icon.
        engine::Image* icon = ui::MakeImage(back->transform, "images" + std::to_string(i), counters[i].icon,
                                            Place{{-pillWidth / 2 + 6, 0}, {96, 96}});
        icon->raycastTarget = false;
        engine::Text* text =
            ui::Label(back->transform, counters[i].textName, "0", Place{{30, 0}, {pillWidth - 90, 70}}, 44,
                      Palette::White, engine::TextAnchor::MiddleCenter, false);
        head->images[i] = icon->transform;
        if (i == 0) head->fightNumText = text;
        if (i == 1) head->goldNumText = text;
        if (i == 2) head->airSupText = text;
    }

    engine::Button* shop = ui::MakeButton(header->transform, "ShopOpen", "",
                                          Place{{-180, -85}, {112, 112}, {1, 1}}, "button_round");
    ui::MakeImage(shop->transform, "shopIcon", "shop", Place{{0, 4}, {80, 80}})->raycastTarget = false;
    // The listener keeps a Ref and asks it for the component on each click, so a click does
    // nothing when the Ref yields null.
    engine::Ref<HeadInfor> headRef = head;
    shop->onClick.AddListener([headRef] {
        if (HeadInfor* h = headRef.get()) h->ShopOpen();
    });

    engine::Button* settings = ui::MakeButton(header->transform, "SetPanelClick", "",
                                              Place{{-60, -85}, {100, 100}, {1, 1}}, "button_round");
    ui::MakeImage(settings->transform, "settingsIcon", "settings", Place{{0, 3}, {70, 70}})->raycastTarget =
        false;
    // Settings belong to the menu and not to the header, so this button calls BeginUI while the
    // shop button calls HeadInfor.
    OnClick(settings, menu, &BeginUI::SetPanelClick);
    return head;
}

// ---------------------------------------------------------------------------------------------
// Bar

void BuildBar(Transform* root, BeginUI* menu) {
    GameObject* bar = EdgeStrip(root, "clickBar", false, kBarHeight);
    Sliced(bar->AddComponent<engine::Image>())->sprite = "bar_bottom";

    struct Tab {
        const char* icon;
        const char* caption;
        void (BeginUI::*operation)();
    };
    // A row's place is its tab number. It is compared with nowBigButtonNum, indexes clickButtons
    // and clickButtonAnim, and is what BuildPrompt receives as barIndex: 0 for partners, 1 for
    // heroes. Moving a row means updating those uses. A missing row would be zero-filled, leaving
    // its operation null.
    const std::array<Tab, BeginUI::kBarCount> tabs{{{"partner", "伙伴", &BeginUI::FriendButtonClick},
                                                    {"board", "英雄", &BeginUI::UpLvButtonClick},
                                                    {"fight", "战斗", &BeginUI::FightButtonClick},
                                                    {"map", "关卡", &BeginUI::StagePanelClick},
                                                    {"shop", "商店", &BeginUI::ShopPanelClick}}};
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Reads the menu's current tab while building, so nowBigButtonNum and buttonSprite must
        // already hold their starting values when this runs.
        const bool selected = static_cast<int>(i) == menu->nowBigButtonNum;
        const float width = selected ? BeginUI::kWideWidth : BeginUI::kNarrowWidth;
        // The left anchor and left pivot mean a change of width moves only the right edge. Each
        // button is created at x 0; places along the bar are not set here, and the menu receives
        // the rectangles through clickButtons.
        engine::Button* button =
            ui::MakeButton(bar->transform, "clickButtons" + std::to_string(i), "",
                           Place{{0, -4}, {width, kBarHeight - 14}, {0, 0.5f}, {0, 0.5f}},
                           menu->buttonSprite[selected ? 1 : 0]);
        // Relies on MakeButton having put an Image on the button's own object.
        Sliced(button->gameObject->GetComponent<engine::Image>());
        OnClick(button, menu, tabs[i].operation);
        auto* anim = button->gameObject->AddComponent<engine::Animator>();
        anim->controller = BarButtonController();
        engine::Image* icon =
            ui::MakeImage(button->transform, "icon", tabs[i].icon, Place{{0, 0}, {112, 112}});
        icon->raycastTarget = false;
        engine::Text* caption = ui::Label(button->transform, "caption", tabs[i].caption,
                                          Place{{0, 8}, {300, 46}, {0.5f, 0}, {0.5f, 0}}, 34, Palette::Ink);
        auto* look = button->gameObject->AddComponent<BarButtonLook>();
        look->anim = anim;
        look->icon = RectOf(icon->gameObject);
        look->caption = caption->gameObject;
        // Both arrays are filled at the same index, so the menu can treat a tab's rectangle and
        // its animator as a pair.
        menu->clickButtons[i] = RectOf(button->gameObject);
        menu->clickButtonAnim[i] = anim;
    }
}

// ---------------------------------------------------------------------------------------------
// Fight tab

void BuildFightTab(Transform* root, BeginUI* menu, const Stage3D& stage) {
    // The insets equal the heights of the bar and the header, so the tab fills just the space
    // between them. The parent of the other panels uses the same insets.
    GameObject* tab = ui::Fill(root, "fightTab", {0, kBarHeight}, {0, kHeaderHeight});

    // The chapter map with the next three stages pinned on it.
    engine::Image* map = ui::MakeImage(tab->transform, "mapImage", "chapter1",
                                       Place{{0, -24}, {980, 420}, {0.5f, 1}, {0.5f, 1}});
    map->raycastTarget = false;
    menu->mapImage = map;
    ui::MakeImage(map->transform, "mapFrame", "panel", Place{{0, 0}, {1000, 440}}, {1, 1, 1, 0.0f});
    // Offsets from the map's centre. The position, the sprite and the menu's lvText share one
    // index, so the three lists must stay the same length and order.
    const std::array<glm::vec2, 3> pins{{{-300, -40}, {0, 50}, {300, -20}}};
    const std::array<const char*, 3> pinSprites{"stagePic_normal", "stagePic_special", "stagePic_normal"};
    for (size_t i = 0; i < pins.size(); ++i) {
        engine::Image* pin = ui::MakeImage(map->transform, "lvPin" + std::to_string(i), pinSprites[i],
                                           Place{pins[i], {150, 150}});
        pin->raycastTarget = false;
        // The pins are the last stage cleared, the stage to play (raised) and the next one.
        if (i == 1) pin->transform->SetLocalScale(glm::vec3(1.2f));
        // The badge hangs under the pin and so takes its scale: on the raised middle pin, a badge
        // of 78 shows at about 94 and the pin of 150 at 180.
        engine::Image* badge = ui::MakeImage(pin->transform, "lvBadge" + std::to_string(i), "mask_circle",
                                             Place{{0, -62}, {78, 78}}, {0.24f, 0.32f, 0.14f, 1});
        badge->raycastTarget = false;
        menu->lvText[i] =
            ui::Label(badge->transform, "lvText" + std::to_string(i), "1", Place{{0, 0}, {120, 70}}, 44,
                      Palette::White, engine::TextAnchor::MiddleCenter, false);
    }

    // The models, drawn by the stage camera; pressing here turns the hero.
    // Centred between the start button and the map on any screen height.
    // As wide as the screen, so the turning hero and its turntable keep clear of the picture's edge.
    GameObject* show = ui::Node(tab->transform, "HeroRoundButtonDown", Place{{0, -117}, {1080, 1000}});
    auto* picture = show->AddComponent<engine::RawImage>();
    picture->texture = stage.texture;
    // Uses the same constant the texture was created with, so a new stage resolution needs
    // changing in one place only.
    picture->fitTextureToScreen = kStageTextureSize;
    auto* press = show->AddComponent<engine::EventTrigger>();
    engine::Ref<BeginUI> menuRef = menu;
    // Press and release are separate entries because the menu must hear both ends of the hold.
    // Without the second one it would not be told from here that the finger has lifted.
    press->Add(engine::EventTriggerType::PointerDown, [menuRef](engine::PointerEventData&) {
        if (BeginUI* m = menuRef.get()) m->HeroRoundButtonDown();
    });
    press->Add(engine::EventTriggerType::PointerUp, [menuRef](engine::PointerEventData&) {
        if (BeginUI* m = menuRef.get()) m->HeroButtonUp();
    });

    engine::Button* start =
        ui::MakeButton(tab->transform, "BeginButtonClick", "开始挑战",
                       Place{{0, 40}, {600, 170}, {0.5f, 0}, {0.5f, 0}}, "button_yellow", 64);
    Sliced(start->gameObject->GetComponent<engine::Image>());
    OnClick(start, menu, &BeginUI::BeginButtonClick);
}

// ---------------------------------------------------------------------------------------------
// Tutorial prompts and mask

GameObject* BuildPrompt(Transform* root, const std::string& name, const std::string& buttonName, int barIndex,
                        const std::string& tip, BeginUI* menu, void (BeginUI::*operation)()) {
    // A prompt covers the whole screen, header and bar included, and lays one glowing button
    // exactly over the tab it points at. That button runs its own operation instead of the covered
    // tab's.
    GameObject* prompt = ui::Fill(root, name);
    prompt->AddComponent<engine::Image>()->color = Palette::Shade;  // only the pointed-at tab answers
    BackKeyTarget::HoldBack(prompt);
    // The bar's resting layout: narrow tabs of 190 around the wide fight tab of 320.
    float left = 0;
    // Adds up the widths of the tabs to the left of the target. Index 0 gives 0 and a centre of
    // 95; index 1 gives 190 and a centre of 285.
    for (int i = 0; i < barIndex; ++i)
        left += i == BeginUI::kFightTab ? BeginUI::kWideWidth : BeginUI::kNarrowWidth;
    // Half a narrow width is added, and the button below is narrow too, so barIndex must not be
    // the fight tab, which is wide at rest.
    const float centreX = left + BeginUI::kNarrowWidth / 2;
    // The height and the offset of 4 below the bar's middle repeat the figures in BuildBar. Change
    // them together, or the glow will no longer line up with the tab.
    engine::Button* target = ui::MakeButton(
        prompt->transform, buttonName, "",
        Place{{centreX, kBarHeight / 2 - 4}, {BeginUI::kNarrowWidth, kBarHeight - 14}, {0, 0}}, "glow");
    OnClick(target, menu, operation);
    ui::MakeImage(prompt->transform, "hand", "hand",
                  Place{{centreX + 40, kBarHeight + 40}, {150, 150}, {0, 0}})
        ->raycastTarget = false;
    engine::Image* bubble =
        Sliced(ui::MakeImage(prompt->transform, "tipWindow", "panel",
                             Place{{0, kBarHeight + 330}, {900, 220}, {0.5f, 0}, {0.5f, 0}}));
    bubble->raycastTarget = false;
    ui::Label(bubble->transform, "tipText", tip, Place{{0, 0}, {820, 180}}, 46);
    // Starts hidden. The menu keeps the returned pointer, so the prompt can be switched on when
    // the tutorial reaches it.
    prompt->SetActive(false);
    return prompt;
}

// Two strips, as high as the real header and bar, lie over them and catch presses through their
// images. The space between has no image, so the panel there still gets its input. Starts hidden,
// like the prompts.
GameObject* BuildTeacherMask(Transform* root) {
    // Keeps the player in the tutorial's panel: the header and the bar do not answer.
    GameObject* mask = ui::Fill(root, "teacherMask");
    EdgeStrip(mask->transform, "maskTop", true, kHeaderHeight)->AddComponent<engine::Image>()->color = {
        0, 0, 0, 0.35f};
    EdgeStrip(mask->transform, "maskBottom", false, kBarHeight)->AddComponent<engine::Image>()->color = {
        0, 0, 0, 0.35f};
    BackKeyTarget::HoldBack(mask);
    mask->SetActive(false);
    return mask;
}

// ---------------------------------------------------------------------------------------------
// The scene

void BuildMainScene(World& world) {
    // The order matters here: the stage supplies the texture and the slots, the BeginUI component
    // must exist before the builders bind buttons to it, and the header must be built before the
    // coin flyer reads its icons.
    Stage3D stage = BuildStage(world);
    GameObject* renderer = world.CreateGameObject("AllModelRenderControl");
    // Sets the preview renderer at its own hidden height, apart from the menu's stage, which is
    // built around the origin.
    renderer->transform->SetPosition({0, AllModelRenderControl::kHiddenHeight, 0});
    renderer->AddComponent<AllModelRenderControl>();

    GameObject* canvas = ui::MakeCanvas(world, "Canvas");
    GameObject* root = ui::Fill(canvas->transform, "BeginUI");
    auto* menu = root->AddComponent<BeginUI>();

    engine::Image* backdrop =
        ui::MakeImage(ui::Fill(root->transform, "backdrop")->transform, "bgMaterial", "background0", Place{});
    // The image is made with an empty Place, so it gets its real size only from this stretch over
    // its parent.
    RectOf(backdrop->gameObject)->Stretch();
    backdrop->raycastTarget = false;
    menu->bgMaterial = backdrop;

    BuildFightTab(root->transform, menu, stage);
    GameObject* panels = ui::Fill(root->transform, "beginUIParent", {0, kBarHeight}, {0, kHeaderHeight});
    // The container for the other panels starts inactive, so the scene opens on the fight tab.
    panels->SetActive(false);
    menu->uiParent = panels;
    HeadInfor* head = BuildHeader(root->transform, menu);
    BuildBar(root->transform, menu);
    menu->teacherMask = BuildTeacherMask(root->transform);
    menu->teacherPanelSix = BuildPrompt(root->transform, "teacherPanelSix", "TeacherSixButtonClick", 1,
                                        "点击英雄，合成更强的英雄", menu, &BeginUI::TeacherSixButtonClick);
    menu->teacherPanelSeven =
        BuildPrompt(root->transform, "teacherPanelSeven", "TeacherSevenButtonClick", 0,
                    "点击伙伴，让伙伴和你一起战斗", menu, &BeginUI::TeacherSevenButtonClick);

    menu->outlineCamera = stage.camera;
    // The menu refers to the hero's turntable under two names. Both point at the same transform,
    // so a turn made through one shows through the other.
    menu->player = stage.heroTurntable;
    menu->upPanelShowModel = stage.heroTurntable;
    // These fields take lists; this scene provides a single slot for the hero and a single one for
    // the friend.
    menu->heroModelFather = {stage.heroSlot};
    menu->friendModelFather = {stage.friendSlot};

    GameObject* flyer = world.CreateGameObject<RectTransform>("CoinFly", root->transform);
    auto* coins = flyer->AddComponent<CoinFly>();
    // Copies the header's icon transforms by index, so the flyer's target 0 is power, 1 is coin
    // and 2 is grenade.
    for (size_t i = 0; i < head->images.size(); ++i) coins->_toPosList[i] = head->images[i];

    GameObject* managers = world.CreateGameObject("MenuManagers");
    managers->AddComponent<FrameWork::Manager>();
    managers->AddComponent<AudioManager>();
}

// ---------------------------------------------------------------------------------------------
// Templates

GameObject* BuildInforShow(World& world, Transform* parent) {
    // The popup has two levels. The outer object carries the group and the InforShow logic and can
    // be placed freely; the inner body holds the visuals and is what the animator and PopupRise
    // are given.
    GameObject* popup = world.CreateGameObject<RectTransform>("inforShow", parent);
    RectOf(popup)->SetSizeDelta({900, 150});
    auto* group = popup->AddComponent<engine::CanvasGroup>();
    // The message lies over the interface, so the group lets presses pass through to whatever is
    // beneath.
    group->blocksRaycasts = false;
    GameObject* body = ui::Node(popup->transform, "showAnim", Place{{0, 0}, {900, 150}});
    auto* anim = body->AddComponent<engine::Animator>();
    anim->controller = PopupController();
    engine::Image* back = Sliced(ui::MakeImage(body->transform, "background", "panel_dark",
                                               Place{{0, 0}, {900, 150}}, {1, 1, 1, 0.92f}));
    back->raycastTarget = false;
    engine::Text* text = ui::Label(body->transform, "showText", "", Place{{0, 0}, {840, 120}}, 48,
                                   Palette::White, engine::TextAnchor::MiddleCenter, false);
    auto* info = popup->AddComponent<InforShow>();
    info->showText = text;
    info->showAnim = anim;
    auto* rise = popup->AddComponent<PopupRise>();
    rise->body = RectOf(body);
    rise->group = group;
    return popup;
}

// The kind must be 0, 1 or 2, because it indexes the sprite list without a range check. It also
// goes into the object's name, for example "flyObjList1" for the coin.
GameObject* BuildFlyIcon(World& world, Transform* parent, int kind) {
    static const std::array<const char*, 3> sprites{"power", "coin", "grenade"};
    GameObject* icon = world.CreateGameObject<RectTransform>("flyObjList" + std::to_string(kind), parent);
    RectOf(icon)->SetSizeDelta({84, 84});
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = sprites[static_cast<size_t>(kind)];
    image->raycastTarget = false;
    return icon;
}

}  // namespace

// Nothing is built here. The call only hands builder functions to the world under their names, so
// it must come before anything asks for the scene or for one of the templates.
void RegisterMainScene(World& world) {
    world.RegisterScene(FrameWork::scene::beingUI.copy(), FrameWork::scene::beingUI.index, BuildMainScene);
    world.RegisterTemplate(std::string(FrameWork::tpl::inforShow.path()), BuildInforShow);
    // An empty box with no image: it only serves as a parent in the interface and draws nothing
    // itself.
    world.RegisterTemplate("UI/coinFlyParent", [](World& w, Transform* parent) {
        GameObject* box = w.CreateGameObject<RectTransform>("coinFlyParent", parent);
        RectOf(box)->SetSizeDelta({10, 10});
        return box;
    });
    // Registers "UI/flyObjList0" to "UI/flyObjList2". The lambda captures kind by value because it
    // runs after the loop has ended; a reference would then point at a variable that no longer
    // exists.
    for (int kind = 0; kind < 3; ++kind)
        world.RegisterTemplate("UI/flyObjList" + std::to_string(kind),
                               [kind](World& w, Transform* parent) { return BuildFlyIcon(w, parent, kind); });
}

}  // namespace content
