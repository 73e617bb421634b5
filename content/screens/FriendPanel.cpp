// Layout of the partner screen. At the top the chosen partner's card: its model on a stage
// (drag to turn) between two arrows, its portrait medal and stars, and on the right its name,
// level, attack, fire interval, unlock state and story. Below, six partner tiles in three
// columns, each with its stars, portrait, level badge, lock cover and price button. The unlock
// announcement and the two tutorial overlays sit on top in that order.
#include "content/screens/FriendPanel.h"

#include <memory>
#include <string>

#include "content/ui/OnClick.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/board/FriendUI.h"
#include "game/board/TarnisSmoothUi3DCamera.h"
#include "game/board/UIShowSmallToBig.h"
#include "game/core/BackKeyTarget.h"

namespace content {

namespace {

using namespace content::ui;
using engine::EventTriggerType;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

constexpr int kPartnerTiles = 6;  // one per partner of the partner table
constexpr glm::vec2 kCell{320, 410};
constexpr glm::vec2 kCellSpacing{20, 20};
constexpr float kCardTop = -16;
constexpr glm::vec2 kCardSize{1020, 600};
constexpr float kGridTop = -636;
constexpr glm::vec2 kPriceButton{280, 100};
constexpr float kPriceButtonBottom = 18;  // above the tile's bottom edge
constexpr glm::vec4 kBackdrop{0.30f, 0.22f, 0.46f, 1};
constexpr glm::vec4 kLockShade{0.08f, 0.06f, 0.14f, 0.62f};

// The sprites of the price button, by FriendUI::BuyIcon.
const std::vector<std::string>& BuyIconSprites() {
    static const std::vector<std::string> sprites = {
        "button_grey",   // 0 button: cannot be paid, or MAX
        "button_blue",   // 1 button: videos
        "button_green",  // 2 button: affordable
        "diamond",       // 3 the diamond mark
        "video",         // 4 icon: videos
        "coin",          // 5 icon: cannot be paid, or MAX
        "coin",          // 6 icon: affordable
        "button_round",  // 7 icon ring: videos
        "glow",          // 8 icon ring: affordable, the coin shines
        "ring_grey",     // 9 icon ring: cannot be paid, or MAX
    };
    return sprites;
}

// "move": the short bounce of a pressed price button and of the announcement.
std::shared_ptr<const engine::AnimatorController> MoveAnimations() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "friendMove";
        c->AddState("idel", 1.0f, true).AddState("move", 0.3f, false);
        c->AddTrigger("move");
        c->AddAnyStateTransition("move").When(engine::AnimatorConditionMode::If, "move");
        c->AddTransition("move", "idel");
        c->defaultState = "idel";
        return c;
    }();
    return controller;
}

engine::Animator* AddMoveAnimator(GameObject* object) {
    auto* anim = object->AddComponent<engine::Animator>();
    anim->controller = MoveAnimations();
    return anim;
}

template <class F>
void OnPointer(GameObject* object, EventTriggerType type, Ref<FriendUI> screen, F call) {
    auto* trigger = object->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = object->AddComponent<engine::EventTrigger>();
    trigger->Add(type, [screen, call](engine::PointerEventData&) {
        if (FriendUI* s = screen.get()) call(*s);
    });
}

engine::Text* Value(Transform* parent, const std::string& name, const Place& place, int size,
                    glm::vec4 color = Palette::White,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    return Label(parent, name, "", place, size, color, alignment, false);
}

engine::Image* Decoration(Transform* parent, const std::string& name, const std::string& sprite,
                          const Place& place, glm::vec4 color = Palette::White) {
    engine::Image* image = MakeImage(parent, name, sprite, place, color);
    image->raycastTarget = false;
    return image;
}

// A decoration that fills its parent, inset by inset on every side (negative: larger).
engine::Image* Backdrop(Transform* parent, const std::string& name, const std::string& sprite, float inset,
                        glm::vec4 color = Palette::White) {
    auto* image = Fill(parent, name, glm::vec2(inset), glm::vec2(inset))->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// Five stars in a row; empty sockets behind them show how many a partner can still earn.
void StarRow(Transform* parent, const std::string& socketsName, const std::string& starsName,
             const Place& place, float starSize, std::vector<Ref<GameObject>>* stars,
             const std::string& starPrefix) {
    GameObject* sockets = Node(parent, socketsName, place);
    GameObject* row = Node(parent, starsName, place);
    for (int i = 0; i < FriendGridInfor::kStarCount; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * (starSize + 6.0f);
        Decoration(sockets->transform, "socket" + std::to_string(i), "star_empty",
                   Place{{x, 0}, {starSize, starSize}});
        engine::Image* star = Decoration(row->transform, starPrefix + std::to_string(i), "star",
                                         Place{{x, 0}, {starSize, starSize}});
        if (stars) stars->emplace_back(star->gameObject);
    }
}

// ---- one partner tile, with the named children FriendGridInfor looks up

GameObject* BuildTile(FriendUI& screen, Transform* grid, int id) {
    Ref<FriendUI> self(&screen);
    GameObject* tile = Node(grid, "friendGrids" + std::to_string(id), Place{{0, 0}, kCell});
    // A gold frame around the selected tile.
    // The frame and its backgrounds fill the cell, which grows in height on tall screens; the
    // stars stay at its top and the price button at its bottom.
    engine::Image* ring =
        Backdrop(tile->transform, "roundBg", "white", -11, glm::vec4(1.0f, 0.84f, 0.22f, 1));
    ring->gameObject->SetActive(id == 0);  // the first partner starts selected
    Backdrop(ring->transform, "roundGlow", "glow", -24, glm::vec4(1.0f, 0.90f, 0.40f, 0.8f));
    Backdrop(tile->transform, "tileBg", "tile", 0)->type = engine::ImageType::Sliced;

    StarRow(tile->transform, "starSockets", "starBg", Place{{0, -34}, {300, 48}, {0.5f, 1}}, 44, nullptr,
            "star");

    engine::Image* portrait = MakeImage(tile->transform, "friendImage", "friends/" + std::to_string(id),
                                        Place{{0, 28}, {220, 220}});
    portrait->preserveAspect = true;
    OnClick(portrait->gameObject->AddComponent<engine::Button>(), self,
            [id](FriendUI& s) { s.ClickShowFriendInfor(id); });

    // The lock cover dims the portrait but lets a tap through, so a locked partner can be looked at.
    engine::Image* mask = Decoration(tile->transform, "mask", "tile", Place{{0, 28}, {250, 250}}, kLockShade);
    mask->type = engine::ImageType::Sliced;
    Decoration(mask->transform, "lockIcon", "lock", Place{{0, 8}, {110, 110}});
    Label(mask->transform, "maskText", "已解锁", Place{{0, -80}, {240, 50}}, 30, Palette::White);

    const Place badge{{56, -106}, {84, 84}, {0, 1}};  // below the stars
    engine::Image* badgeImage =
        Decoration(tile->transform, "friendLvBadge", "button_round", badge, Palette::Orange);
    Label(badgeImage->transform, "friendLvLabel", "Lv", Place{{0, 24}, {84, 30}}, 22, Palette::White,
          engine::TextAnchor::MiddleCenter, false);
    Value(tile->transform, "friendLvText", Place{badge.position + glm::vec2(0, -6), {84, 50}, badge.anchor},
          38);

    engine::Button* price =
        MakeButton(tile->transform, "upLvButton", "",
                   Place{{0, kPriceButtonBottom}, kPriceButton, {0.5f, 0}, {0.5f, 0}}, "button_green");
    price->gameObject->GetComponent<engine::Image>()->type = engine::ImageType::Sliced;
    OnClick(price, self, [id](FriendUI& s) { s.FriendUpRequest(id); });
    Transform* button = price->transform;
    Decoration(button, "goldImageBg", "glow", Place{{-92, 4}, {90, 90}});
    Decoration(button, "goldImage", "coin", Place{{-92, 4}, {62, 62}});
    Decoration(button, "diamondMark", "diamond", Place{{-92, 4}, {62, 62}})->gameObject->SetActive(false);
    Value(button, "upLvNumText", Place{{38, 4}, {190, 80}}, 42);
    AddMoveAnimator(Node(button, "animaImage", Place{{0, 0}, kPriceButton}));
    return tile;
}

// ---- the chosen partner's card

void BuildDetail(FriendUI& screen, Transform* root) {
    Ref<FriendUI> self(&screen);
    engine::Image* card =
        Decoration(root, "friendInforCard", "panel", Place{{0, kCardTop}, kCardSize, {0.5f, 1}, {0.5f, 1}});
    card->type = engine::ImageType::Sliced;
    screen.upLvAnim = AddMoveAnimator(card->gameObject);
    Transform* c = card->transform;

    // Model stage on the left.
    engine::Image* stage = MakeImage(c, "friendModelStage", "panel_dark", Place{{-250, 0}, {460, 540}});
    stage->type = engine::ImageType::Sliced;
    Decoration(stage->transform, "stageGlow", "glow", Place{{0, -20}, {420, 420}},
               glm::vec4(0.55f, 0.85f, 1, 0.55f));
    auto* model = Node(stage->transform, "friendModelImage", Place{{0, -10}, {440, 440}})
                      ->AddComponent<engine::RawImage>();
    screen.friendModelImage = model;
    OnPointer(model->gameObject, EventTriggerType::PointerDown, self,
              [](FriendUI& s) { s.BeginShowModel(); });
    OnPointer(model->gameObject, EventTriggerType::PointerUp, self, [](FriendUI& s) { s.EndShowModel(); });
    auto* turner = stage->gameObject->AddComponent<TarnisSmoothUi3DCamera>();
    turner->isHero = false;
    screen.modelTurner = turner;
    StarRow(stage->transform, "friendStarSockets", "friendStarRow", Place{{0, -36}, {320, 52}, {0.5f, 1}}, 50,
            &screen.friendStars, "friendStars");

    Decoration(stage->transform, "friendShowMedal", "mask_circle",
               Place{{14, 14}, {150, 150}, {0, 0}, {0, 0}}, Palette::PanelFill);
    engine::Image* medal =
        Decoration(stage->transform, "friendShowImage", "", Place{{19, 19}, {140, 140}, {0, 0}, {0, 0}});
    medal->preserveAspect = true;
    screen.friendShowImage = medal;

    OnClick(MakeButton(c, "LastFriendShow", "", Place{{-470, 0}, {90, 130}}, "arrow_left"), self,
            [](FriendUI& s) { s.LastFriendShow(); });
    OnClick(MakeButton(c, "NextFriendShow", "", Place{{-30, 0}, {90, 130}}, "arrow_right"), self,
            [](FriendUI& s) { s.NextFriendShow(); });

    // Figures on the right, light on dark.
    engine::Image* box = Decoration(c, "friendInforBox", "panel_dark", Place{{255, 0}, {470, 540}});
    box->type = engine::ImageType::Sliced;
    const Place places[6] = {
        // Inside the box's rim with a margin on both sides.
        Place{{0, -50}, {420, 76}, {0.5f, 1}},           Place{{30, -128}, {400, 52}, {0, 1}, {0, 0.5f}},
        Place{{30, -184}, {400, 52}, {0, 1}, {0, 0.5f}}, Place{{30, -240}, {400, 52}, {0, 1}, {0, 0.5f}},
        Place{{30, -300}, {400, 56}, {0, 1}, {0, 0.5f}}, Place{{0, 24}, {400, 190}, {0.5f, 0}, {0.5f, 0}},
    };
    const int sizes[6] = {54, 34, 34, 34, 36, 28};
    for (int i = 0; i < 6; ++i) {
        const bool centred = i == 0;
        engine::Text* text = Value(box->transform, "friendShowTexts" + std::to_string(i), places[i], sizes[i],
                                   i == 0   ? Palette::Gold
                                   : i == 5 ? glm::vec4(0.90f, 0.88f, 0.95f, 1)
                                            : Palette::White,
                                   centred  ? engine::TextAnchor::MiddleCenter
                                   : i == 5 ? engine::TextAnchor::UpperLeft
                                            : engine::TextAnchor::MiddleLeft);
        screen.friendShowTexts.emplace_back(text);
    }
}

void BuildGrid(FriendUI& screen, Transform* root) {
    GameObject* grid =
        Node(root, "friendGridGroups",
             Place{{0, kGridTop}, {kCardSize.x, 2 * kCell.y + kCellSpacing.y}, {0.5f, 1}, {0.5f, 1}});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = kCell;
    layout->spacing = kCellSpacing;
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    screen.friendGridGroups = layout;
    for (int id = 0; id < kPartnerTiles; ++id)
        screen.friendGrids.emplace_back(BuildTile(screen, grid->transform, id));
}

// ---- the unlock announcement

constexpr glm::vec2 kAnnouncement{860, 960};
constexpr glm::vec2 kCloseButton{380, 130};
constexpr float kCloseButtonY = 90;  // above the window's bottom edge

glm::vec2 CloseButtonCentre() {
    return {0, -kAnnouncement.y / 2 + kCloseButtonY};
}

void BuildNewHero(FriendUI& screen, Transform* root) {
    Ref<FriendUI> self(&screen);
    GameObject* panel = Fill(root, "newHeroPanel");
    GameObject* window = ModalWindow(panel->transform, kAnnouncement, "新伙伴", "newHeroTitle");
    window->AddComponent<UIShowSmallToBig>();
    screen.newHeroPanel = panel;
    screen.newPanelAnim = AddMoveAnimator(panel);
    Transform* w = window->transform;
    Decoration(w, "newHeroGlow", "glow", Place{{0, 130}, {540, 540}}, glm::vec4(1, 0.9f, 0.4f, 0.95f));
    engine::Image* picture = Decoration(w, "newHeroImage", "", Place{{0, 130}, {340, 340}});
    picture->preserveAspect = true;
    screen.newHeroImage = picture;
    for (int i = 0; i < 3; ++i)
        screen.newHeroTexts.emplace_back(Value(w, "newHeroTexts" + std::to_string(i),
                                               Place{{0, -120 - 58.0f * static_cast<float>(i)}, {620, 54}},
                                               38, Palette::Ink));
    engine::Button* ok =
        MakeButton(w, "NewHeroPaneClose", "确定", Place{{0, kCloseButtonY}, kCloseButton, {0.5f, 0}});
    OnClick(ok, self, [](FriendUI& s) { s.NewHeroPaneClose(); });
    BackKeyTarget::PressOnBack(panel, ok);
    panel->SetActive(false);
}

// ---- tutorial step 7: [0] a shade with a free unlock over partner 0's price button, [1] the
// button that closes the announcement and ends the step

void BuildTutorial(FriendUI& screen, Transform* root) {
    Ref<FriendUI> self(&screen);
    GameObject* unlock = Fill(root, "teacherSevenPanel0");
    unlock->AddComponent<engine::Image>()->color = glm::vec4(0, 0, 0, 0.55f);
    Label(unlock->transform, "teacherSevenTip", "免费领取你的第一个伙伴", Place{{0, 120}, {900, 90}}, 50,
          Palette::White);
    // The pointer group is moved onto partner 0's real price button when the step starts;
    // authored where that button sits on a 9:16 screen.
    const glm::vec2 firstButton{-(kCell.x + kCellSpacing.x),
                                kGridTop - kCell.y + kPriceButtonBottom + kPriceButton.y / 2};
    GameObject* pointer =
        Node(unlock->transform, "newTeacherButton", Place{firstButton, kPriceButton, {0.5f, 1}});
    engine::Button* free = MakeButton(pointer->transform, "TeacherFriendUnlock", "领取",
                                      Place{{0, 0}, kPriceButton}, "button_yellow", 44);
    OnClick(free, self, [](FriendUI& s) { s.TeacherFriendUnlock(); });
    Decoration(pointer->transform, "hand", "hand", Place{{110, -70}, {130, 130}});
    screen.newTeacherButton = pointer->transform;
    screen.targetButton = screen.friendGrids[0]->transform->Find("upLvButton");
    screen.targetSize = screen.friendGrids[0]->transform;

    GameObject* done = Fill(root, "teacherSevenPanel1");
    OnClick(MakeButton(done->transform, "TeacherSevenButtonClick", "确定",
                       Place{CloseButtonCentre(), kCloseButton}),
            self, [](FriendUI& s) { s.TeacherSevenButtonClick(); });
    Decoration(done->transform, "hand", "hand", Place{CloseButtonCentre() + glm::vec2(150, -60), {130, 130}});
    screen.teacherSevenPanel = {unlock, done};
    BackKeyTarget::HoldBack(unlock);
    BackKeyTarget::HoldBack(done);
    unlock->SetActive(false);
    done->SetActive(false);
}

GameObject* BuildFriendPanel(engine::World& world, Transform* parent) {
    GameObject* root = world.CreateGameObject<engine::RectTransform>("friendPanel", parent);
    RectOf(root)->Stretch();
    auto* screen = root->AddComponent<FriendUI>();
    screen->buyIcons = BuyIconSprites();
    Fill(root->transform, "background")->AddComponent<engine::Image>()->color = kBackdrop;
    BuildDetail(*screen, root->transform);
    BuildGrid(*screen, root->transform);
    BuildNewHero(*screen, root->transform);
    BuildTutorial(*screen, root->transform);
    return root;
}

}  // namespace

void RegisterFriendPanel(engine::World& world) {
    world.RegisterTemplate("UI/friendPanel", BuildFriendPanel);
}

}  // namespace content
