// Layout of the merge board. From top to bottom: the chosen hero's card with this level's
// and the next level's figures, the board of twelve slots (four by three) with the tiles
// above it, then the sell zone on the left and the buy button in the middle. The gift rests
// at the board's right edge and flies between points over it. Modal panels (the gift's
// reward, the three-level offer, the new-hero announcement) and the tutorial overlays sit on
// top in that order.
#include "content/screens/UpLvPanelLayout.h"

#include <memory>
#include <vector>

#include "content/screens/NeedMorePanelLayout.h"
#include "content/ui/OnClick.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/board/GridSize.h"
#include "game/board/HeroGrid.h"
#include "game/board/UpLvPanel.h"
#include "game/core/BackKeyTarget.h"
#include "game/core/TagNames.h"
#include "game/core/TemplatePaths.h"

namespace content {

namespace {

using namespace content::ui;
using engine::EventTriggerType;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

constexpr glm::vec2 kCell{220, 220};
constexpr glm::vec2 kTileSize{200, 200};
constexpr float kBoardBottom = 300;       // the board area starts above the sell and buy row
constexpr float kCardSpace = 510;         // and ends below the hero card
constexpr glm::vec2 kBuyButton{60, 170};  // from the bottom centre
constexpr float kGiftSize = 150;

std::shared_ptr<const engine::AnimatorController> TileAnimations() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "heroGrid";
        c->AddState("idel", 1.0f, true).AddState("born", 0.35f, false).AddState("compose", 0.7f, false);
        c->AddTrigger("play");
        c->AddAnyStateTransition("compose").When(engine::AnimatorConditionMode::If, "play");
        c->AddTransition("born", "idel");
        c->AddTransition("compose", "idel");
        c->defaultState = "idel";
        return c;
    }();
    return controller;
}

// "move": a short bounce played by the buy button and the announcement.
std::shared_ptr<const engine::AnimatorController> MoveAnimations() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "move";
        c->AddState("idel", 1.0f, true).AddState("move", 0.3f, false);
        c->AddTransition("move", "idel");
        c->defaultState = "idel";
        return c;
    }();
    return controller;
}

// The colour a widget shows as: its sprite's own colours when the sprite is drawn, else a
// colour that reads as the same part of the board.
glm::vec4 Tint(const std::string& sprite, glm::vec4 fallback) {
    return engine::SpriteAtlas::Has(sprite) ? Palette::White : fallback;
}

template <class F>
void OnPointer(GameObject* object, EventTriggerType type, Ref<UpLvPanel> panel, F call) {
    auto* trigger = object->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = object->AddComponent<engine::EventTrigger>();
    trigger->Add(type, [panel, call](engine::PointerEventData&) {
        if (UpLvPanel* p = panel.get()) (p->*call)();
    });
}

engine::Text* Number(Transform* parent, const std::string& name, const Place& place, int size = 40,
                     glm::vec4 color = Palette::White) {
    return Label(parent, name, "", place, size, color, engine::TextAnchor::MiddleCenter, false);
}

// ---- the tile

GameObject* BuildHeroGrid(engine::World& world, Transform* parent) {
    GameObject* root = world.CreateGameObject<engine::RectTransform>("heroGrid", parent);
    RectOf(root)->SetSizeDelta(kTileSize);
    root->tag = FrameWork::tag::heroGrid;
    auto* grid = root->AddComponent<HeroGrid>();
    grid->heldLayer = root->AddComponent<engine::Canvas>();

    engine::Image* body = MakeImage(root->transform, "body", "tile", Place{{0, 0}, kTileSize},
                                    Tint("tile", glm::vec4(1, 0.88f, 0.62f, 1)));
    body->type = engine::ImageType::Sliced;
    grid->animRoot = body->transform;
    grid->hitGraphic = body;
    auto* picture =
        Node(body->transform, "heroRawImage", Place{{0, 6}, {180, 180}})->AddComponent<engine::RawImage>();
    picture->raycastTarget = false;
    grid->heroRawImage = picture;
    engine::Image* badge = MakeImage(body->transform, "levelBadge", "button_round",
                                     Place{{18, -18}, {76, 76}, {0, 1}}, Palette::Orange);
    badge->raycastTarget = false;
    grid->fishText = Number(badge->transform, "fishText", Place{{0, 2}, {76, 76}}, 40);

    auto* anim = root->AddComponent<engine::Animator>();
    anim->controller = TileAnimations();
    grid->composeAnim = anim;

    Ref<HeroGrid> self(grid);
    auto* trigger = root->AddComponent<engine::EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
        if (self) self->ButtonDown();
    });
    trigger->Add(EventTriggerType::PointerUp, [self](engine::PointerEventData&) {
        if (self) self->ButtonUp();
    });
    return root;
}

// ---- the board panel, part by part

void BuildHeroCard(UpLvPanel& panel, Transform* root) {
    engine::Image* card = MakeImage(root, "heroCard", "panel", Place{{0, -230}, {1000, 400}, {0.5f, 1}});
    card->type = engine::ImageType::Sliced;
    engine::Image* frame = MakeImage(card->transform, "chooseHeroFrame", "tile",
                                     Place{{40, 0}, {300, 300}, {0, 0.5f}, {0, 0.5f}});
    engine::Image* hero = MakeImage(frame->transform, "chooseHeroShowImage", "", Place{{0, 0}, {260, 260}});
    hero->preserveAspect = true;
    panel.chooseHeroShowImage = hero;
    Ref<UpLvPanel> self(&panel);
    OnPointer(frame->gameObject, EventTriggerType::PointerDown, self, &UpLvPanel::BeginShowModel);
    OnPointer(frame->gameObject, EventTriggerType::PointerUp, self, &UpLvPanel::EndShowModel);

    Label(card->transform, "nowTitle", "当前", Place{{480, -40}, {280, 60}, {0, 1}}, 40, Palette::Ink);
    Label(card->transform, "nextTitle", "下一级", Place{{800, -40}, {280, 60}, {0, 1}}, 40, Palette::Ink);
    MakeImage(card->transform, "nextArrow", "arrow_right", Place{{640, -40}, {50, 50}, {0, 1}})
        ->raycastTarget = false;
    engine::Image* column =
        MakeImage(card->transform, "inforBg", "panel_dark", Place{{175, -20}, {620, 290}, {0.5f, 0.5f}},
                  Tint("panel_dark", glm::vec4(0.22f, 0.18f, 0.30f, 0.95f)));
    column->type = engine::ImageType::Sliced;
    column->raycastTarget = false;
    // Level, bullets, interval, attack and damage per second, clear of the panel's rim.
    for (int i = 0; i < 5; ++i) {
        const float y = 100 - 50.0f * static_cast<float>(i);
        panel.nowInforTexts.emplace_back(Label(column->transform, "nowInforTexts" + std::to_string(i), "",
                                               Place{{-135, y}, {290, 48}}, 30, Palette::White,
                                               engine::TextAnchor::MiddleLeft, false));
        panel.nextInforTexts.emplace_back(Label(column->transform, "nextInforTexts" + std::to_string(i), "",
                                                Place{{170, y}, {290, 48}}, 30, Palette::White,
                                                engine::TextAnchor::MiddleLeft, false));
    }
}

void BuildBoard(UpLvPanel& panel, Transform* root) {
    // The board takes the height between the hero card and the sell and buy row; the panel
    // fits the frame to the grid once the grid has its cells for this screen.
    GameObject* area = Fill(root, "boardArea", {0, kBoardBottom}, {0, kCardSpace});
    engine::Image* frame = MakeImage(area->transform, "boardFrame", "panel_dark", Place{{0, 0}, {980, 740}},
                                     Tint("panel_dark", glm::vec4(0.16f, 0.24f, 0.38f, 1)));
    frame->type = engine::ImageType::Sliced;
    frame->raycastTarget = false;
    panel.boardFrame = RectOf(frame->gameObject);
    GameObject* board = Node(area->transform, "GridGroups", Place{{0, 0}, {940, 700}});
    auto* layout = board->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = kCell;
    layout->spacing = {20, 20};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    panel.GridGroups = layout;
    // Every slot sits in a cell of its own that the layout always keeps, so a slot that fills
    // or empties moves no other: a purchase leaves every hero where it is. Tiles fill the slots
    // from the last one, so the cells hold the slots from the last one too, and the board fills
    // from its top left.
    std::vector<engine::Toggle*> slots(12);
    for (int i = 11; i >= 0; --i) {
        engine::Image* cell = MakeImage(board->transform, "cell" + std::to_string(i), "slot",
                                        Place{{0, 0}, kCell}, glm::vec4(1, 1, 1, 0.18f));
        cell->type = engine::ImageType::Sliced;
        cell->raycastTarget = false;
        engine::Image* slot =
            MakeImage(cell->transform, "grids" + std::to_string(i), "slot", Place{{0, 0}, kCell},
                      Tint("slot", glm::vec4(0.32f, 0.44f, 0.62f, 1)));
        RectOf(slot->gameObject)->Stretch();
        slot->type = engine::ImageType::Sliced;
        slot->raycastTarget = false;
        engine::Image* mark = MakeImage(slot->transform, "checkmark", "glow", Place{{0, 0}, kCell + 30.0f},
                                        glm::vec4(1, 0.95f, 0.5f, 0.8f));
        mark->raycastTarget = false;
        GameObject* anchor = Node(slot->transform, "target", Place{{0, 0}, kTileSize});
        anchor->AddComponent<GridSize>()->layoutGroup = layout;
        auto* toggle = slot->gameObject->AddComponent<engine::Toggle>();
        toggle->graphic = mark;
        toggle->interactable = false;  // only a pressed tile switches its slot on
        slots[static_cast<size_t>(i)] = toggle;
    }
    for (engine::Toggle* slot : slots) panel.grids.emplace_back(slot);
    // Drawn after the slots, so tiles lie on top of them. Its origin is the buy button's
    // centre: new tiles pop out of the button, and a drop only merges when it is nearer to a
    // tile than to that origin, which no point of the board is.
    GameObject* tiles = Node(root, "gridFather", Place{kBuyButton, kCell, {0.5f, 0}});
    panel.gridFather = RectOf(tiles);
}

void BuildSellAndBuy(UpLvPanel& panel, Transform* root) {
    Ref<UpLvPanel> self(&panel);
    engine::Image* sell = MakeImage(root, "deletButton", "sell_zone", Place{{180, 170}, {280, 220}, {0, 0}},
                                    Tint("sell_zone", Palette::Red));
    sell->type = engine::ImageType::Sliced;
    MakeImage(sell->transform, "sellCoin", "coin", Place{{0, 30}, {90, 90}})->raycastTarget = false;
    Label(sell->transform, "sellText", "出售", Place{{0, -55}, {260, 60}}, 40, Palette::White);
    panel.deletButton = sell->transform;
    OnPointer(sell->gameObject, EventTriggerType::PointerEnter, self, &UpLvPanel::GirdDeleteIn);
    OnPointer(sell->gameObject, EventTriggerType::Drop, self, &UpLvPanel::GirdDeleteUP);

    GameObject* group = Node(root, "bornButton", Place{kBuyButton, {460, 230}, {0.5f, 0}});
    panel.bornButton = group;
    auto* anim = group->AddComponent<engine::Animator>();
    anim->controller = MoveAnimations();
    panel.bornAnim = anim;
    engine::Button* buy =
        MakeButton(group->transform, "HeroBorn", "", Place{{0, 0}, {460, 230}}, "button_yellow");
    buy->gameObject->GetComponent<engine::Image>()->color = Tint("button_yellow", Palette::Gold);
    OnClick(buy, self, &UpLvPanel::HeroBorn);
    engine::Image* hero =
        MakeImage(buy->transform, "bornButtonImage", "", Place{{30, 0}, {170, 170}, {0, 0.5f}, {0, 0.5f}});
    hero->preserveAspect = true;
    hero->raycastTarget = false;
    panel.bornButtonImage = hero;
    panel.bornHeroText.emplace_back(
        Number(buy->transform, "bornHeroText0", Place{{105, 45}, {230, 70}}, 48, Palette::Ink));
    MakeImage(buy->transform, "priceCoin", "coin", Place{{20, -45}, {56, 56}})->raycastTarget = false;
    panel.bornHeroText.emplace_back(
        Number(buy->transform, "bornHeroText1", Place{{130, -45}, {180, 64}}, 44, Palette::Ink));
}

GameObject* Modal(Transform* root, const std::string& name, glm::vec2 size, const std::string& title) {
    GameObject* panel = Fill(root, name);
    ModalWindow(panel->transform, size, title, name + "Title");
    panel->SetActive(false);
    return panel;
}

Transform* WindowOf(GameObject* modal) {
    return modal->transform->Find("window");
}

void BuildGift(UpLvPanel& panel, Transform* root) {
    Ref<UpLvPanel> self(&panel);
    // Rest on the board frame's top-right corner, clear of the hero card's figures; fly over
    // the board's upper half. Points are fractions of the frame, so they follow its size.
    Transform* frame = panel.boardFrame->transform;
    const glm::vec2 points[] = {{1, 1},         {0.15f, 0.85f}, {0.5f, 0.74f},
                                {0.85f, 0.82f}, {0.3f, 0.6f},   {0.7f, 0.62f}};
    const glm::vec2 restOffset{-kGiftSize / 2 - 4, 30};
    for (size_t i = 0; i < std::size(points); ++i)
        panel.wayPoint.emplace_back(Node(frame, "wayPoint" + std::to_string(i),
                                         Place{i == 0 ? restOffset : glm::vec2(0), {10, 10}, points[i]})
                                        ->transform);
    engine::Button* gift = MakeButton(root, "flyButton", "", Place{{0, 0}, {kGiftSize, kGiftSize}}, "gift");
    gift->gameObject->GetComponent<engine::Image>()->color = Tint("gift", Palette::Orange);
    panel.flyButton = gift->transform;
    OnClick(gift, self, &UpLvPanel::FlyButtonClick);

    GameObject* luck = Modal(root, "luckPanel", {820, 820}, "幸运礼物");
    panel.luckPanel = luck;
    Transform* window = WindowOf(luck);
    engine::Image* ring =
        MakeImage(window, "roundBg", "glow", Place{{0, 70}, {440, 440}}, glm::vec4(1, 0.9f, 0.5f, 0.9f));
    ring->raycastTarget = false;
    panel.roundBg = ring->transform;
    GameObject* heroes = Node(window, "luckShow0", Place{{0, 70}, {300, 300}});
    engine::Image* heroPicture = MakeImage(heroes->transform, "luckImage0", "", Place{{0, 0}, {260, 260}});
    heroPicture->preserveAspect = true;
    engine::Image* badge = MakeImage(heroes->transform, "luckLevelBadge", "button_round",
                                     Place{{20, -20}, {80, 80}, {0, 1}}, Palette::Orange);
    panel.luckImage.emplace_back(heroPicture);
    GameObject* currency = Node(window, "luckShow1", Place{{0, 70}, {300, 300}});
    panel.luckImage.emplace_back(
        MakeImage(currency->transform, "luckImage1", "coin", Place{{0, 0}, {220, 220}}));
    panel.luckShow = {heroes, currency};
    panel.luckSprite = {"coin", "grenade"};
    panel.getNumText.emplace_back(Number(badge->transform, "getNumText0", Place{{0, 2}, {80, 80}}, 42));
    panel.getNumText.emplace_back(
        Number(window, "getNumText1", Place{{0, -130}, {500, 90}}, 64, Palette::Orange));
    engine::Button* take =
        MakeButton(window, "FlyGiftRequest", "领取", Place{{0, 100}, {440, 140}, {0.5f, 0}});
    MakeImage(take->transform, "videoBadge", "video", Place{{-150, 4}, {80, 80}})->raycastTarget = false;
    OnClick(take, self, &UpLvPanel::FlyGiftRequest);
    engine::Button* noThanks = CloseButton(window, "FlyNoGet");
    OnClick(noThanks, self, &UpLvPanel::FlyNoGet);
    BackKeyTarget::PressOnBack(luck, noThanks);
}

void BuildAdThree(UpLvPanel& panel, Transform* root) {
    Ref<UpLvPanel> self(&panel);
    GameObject* offer = Modal(root, "adThreePanel", {900, 780}, "超级合成");
    panel.adThreePanel = offer;
    Transform* window = WindowOf(offer);
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -220.0f : 220.0f;
        engine::Image* frame =
            MakeImage(window, "adThreeFrame" + std::to_string(i), "tile", Place{{x, 60}, {280, 280}});
        engine::Image* picture =
            MakeImage(frame->transform, "adThreeImages" + std::to_string(i), "", Place{{0, 0}, {240, 240}});
        picture->preserveAspect = true;
        panel.adThreeImages.emplace_back(picture);
        engine::Image* badge = MakeImage(frame->transform, "adThreeBadge" + std::to_string(i), "button_round",
                                         Place{{18, -18}, {80, 80}, {0, 1}}, Palette::Orange);
        panel.adThreeTexts.emplace_back(
            Number(badge->transform, "adThreeTexts" + std::to_string(i), Place{{0, 2}, {80, 80}}, 42));
    }
    MakeImage(window, "adThreeArrow", "arrow_right", Place{{0, 60}, {90, 90}})->raycastTarget = false;
    engine::Button* take =
        MakeButton(window, "AdThreeLvRequest", "升3级", Place{{170, 100}, {360, 130}, {0.5f, 0}});
    MakeImage(take->transform, "videoBadge", "video", Place{{-125, 4}, {72, 72}})->raycastTarget = false;
    OnClick(take, self, &UpLvPanel::AdThreeLvRequest);
    engine::Button* one = MakeButton(window, "AdThreeCancel", "升1级",
                                     Place{{-200, 100}, {320, 130}, {0.5f, 0}}, "button_blue");
    OnClick(one, self, &UpLvPanel::AdThreeCancel);
    BackKeyTarget::PressOnBack(offer, one);
}

void BuildNewHero(UpLvPanel& panel, Transform* root) {
    Ref<UpLvPanel> self(&panel);
    GameObject* announcement = Modal(root, "newHeroPanel", {880, 980}, "新英雄");
    panel.newHeroPanel = announcement;
    auto* anim = announcement->AddComponent<engine::Animator>();
    anim->controller = MoveAnimations();
    panel.newPanelAnim = anim;
    Transform* window = WindowOf(announcement);
    MakeImage(window, "newHeroGlow", "glow", Place{{0, 140}, {520, 520}}, glm::vec4(1, 0.9f, 0.4f, 0.9f))
        ->raycastTarget = false;
    engine::Image* hero = MakeImage(window, "newHeroImage", "", Place{{0, 140}, {340, 340}});
    hero->preserveAspect = true;
    panel.newHeroImage = hero;
    for (int i = 0; i < 3; ++i)
        panel.newHeroTexts.emplace_back(Number(window, "newHeroTexts" + std::to_string(i),
                                               Place{{0, -110 - 60.0f * static_cast<float>(i)}, {600, 56}},
                                               38, Palette::Ink));
    engine::Button* ok =
        MakeButton(window, "NewHeroPaneClose", "确定", Place{{0, 90}, {380, 130}, {0.5f, 0}});
    OnClick(ok, self, &UpLvPanel::NewHeroPaneClose);
    BackKeyTarget::PressOnBack(announcement, ok);
}

// A shade over the whole panel but for a hole, so that what lies in the hole shows undimmed.
// The hole is given by its centre (from the panel's bottom centre) and its size.
void ShadeAround(Transform* parent, glm::vec2 centre, glm::vec2 size, glm::vec4 color) {
    const glm::vec2 low = centre - size / 2.0f, high = centre + size / 2.0f;
    struct Piece {
        const char* name;
        glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    const Piece pieces[] = {
        {"shadeBelow", {0, 0}, {1, 0}, {0, 0}, {0, low.y}},
        {"shadeAbove", {0, 0}, {1, 1}, {0, high.y}, {0, 0}},
        {"shadeLeft", {0, 0}, {0.5f, 0}, {0, low.y}, {low.x, high.y}},
        {"shadeRight", {0.5f, 0}, {1, 0}, {high.x, low.y}, {0, high.y}},
    };
    for (const Piece& piece : pieces) {
        GameObject* node = Fill(parent, piece.name);
        engine::RectTransform* rect = RectOf(node);
        rect->SetAnchors(piece.anchorMin, piece.anchorMax);
        rect->SetOffsetMin(piece.offsetMin);
        rect->SetOffsetMax(piece.offsetMax);
        node->AddComponent<engine::Image>()->color = color;
    }
}

void BuildTutorial(UpLvPanel& panel, Transform* root) {
    Ref<UpLvPanel> self(&panel);
    const glm::vec4 shade{0, 0, 0, 0.45f};
    // [0] a shade that leaves the real buy button in sight (its hero, level and price) under a
    // clear button of the tutorial's own; the hand points at it from the side.
    GameObject* buy = Fill(root, "teacherPanelSix0");
    const glm::vec2 buyCentre{kBuyButton.x, kBuyButton.y};
    ShadeAround(buy->transform, buyCentre, {460, 230}, shade);
    engine::Button* tutorialBuy =
        MakeButton(buy->transform, "TeacherFishBorn", "", Place{kBuyButton, {460, 230}, {0.5f, 0}}, "");
    tutorialBuy->gameObject->GetComponent<engine::Image>()->color = glm::vec4(1, 1, 1, 0);
    OnClick(tutorialBuy, self, &UpLvPanel::TeacherFishBorn);
    MakeImage(tutorialBuy->transform, "buyGlow", "glow", Place{{0, 0}, {560, 330}},
              glm::vec4(1, 0.95f, 0.5f, 0.55f))
        ->raycastTarget = false;
    engine::Image* buyHand = MakeImage(buy->transform, "hand", "hand",
                                       Place{{kBuyButton.x + 320, kBuyButton.y - 10}, {140, 140}, {0.5f, 0}});
    buyHand->raycastTarget = false;
    RectOf(buyHand->gameObject)->SetLocalEulerAngles({0, 0, 90});  // the finger points left, at the button
    Label(buy->transform, "tip", "购买两个英雄", Place{{0, 620}, {800, 80}, {0.5f, 0}}, 48, Palette::White);
    // [1] a hint that lets drags through; the panel moves the hand from one hero to the other
    // and puts the tip under the board's first row, where the two heroes are.
    GameObject* merge = Fill(root, "teacherPanelSix1");
    engine::Image* mergeHand =
        MakeImage(merge->transform, "teacherMergeHand", "hand", Place{{0, 0}, {140, 140}});
    mergeHand->raycastTarget = false;
    panel.teacherMergeHand = mergeHand->transform;
    engine::Text* mergeTip = Label(merge->transform, "teacherMergeTip", "拖动相同的英雄合成",
                                   Place{{0, 0}, {900, 80}}, 48, Palette::White);
    mergeTip->raycastTarget = false;
    panel.teacherMergeTip = mergeTip->transform;
    // [2] the button that closes the announcement and ends the board's step.
    GameObject* done = Fill(root, "teacherPanelSix2");
    OnClick(MakeButton(done->transform, "TeacherPanelNewHeroClick", "确定", Place{{0, -400}, {380, 130}}),
            self, &UpLvPanel::TeacherPanelNewHeroClick);
    panel.teacherPanelSix = {buy, merge, done};
    for (GameObject* overlay : {buy, merge, done}) {
        BackKeyTarget::HoldBack(overlay);
        overlay->SetActive(false);
    }
}

GameObject* BuildUpLvPanel(engine::World& world, Transform* parent) {
    GameObject* root = world.CreateGameObject<engine::RectTransform>("UpLvPanel", parent);
    RectOf(root)->Stretch();
    auto* panel = root->AddComponent<UpLvPanel>();
    Fill(root->transform, "background")->AddComponent<engine::Image>()->color =
        glm::vec4(0.20f, 0.42f, 0.62f, 1);
    BuildHeroCard(*panel, root->transform);
    BuildBoard(*panel, root->transform);
    BuildSellAndBuy(*panel, root->transform);
    BuildGift(*panel, root->transform);
    BuildAdThree(*panel, root->transform);
    BuildNewHero(*panel, root->transform);
    BuildTutorial(*panel, root->transform);
    return root;
}

}  // namespace

void RegisterBoardScreens(engine::World& world) {
    world.RegisterTemplate("UI/UpLvPanel", BuildUpLvPanel);
    world.RegisterTemplate(std::string(FrameWork::tpl::heroGrid.path()), BuildHeroGrid);
    RegisterNeedMorePanel(world);
}

}  // namespace content
