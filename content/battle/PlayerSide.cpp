// The gunner's side of every battle scene: the floating joystick, the pause button and panel,
// The bullets with their sub-bullets, the flame on the gun and the muzzle flashes are prefabs
// (assets/prefabs).
#include <string>

#include "content/battle/BattleSceneParts.h"
#include "content/screens/SetPanelLayout.h"
#include "content/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/player/BattlePause.h"
#include "game/battle/player/YaoGanControl.h"
#include "game/core/BackKeyTarget.h"
#include "game/ui/SetPanel.h"

namespace content::battle {

namespace {

using engine::GameObject;
using engine::Transform;
namespace Palette = ui::Palette;
using ui::Place;

// ---------------------------------------------------------------------------------------------
// Joystick and pause

constexpr glm::vec2 kStickRest{540, 360};  // where the base waits before the first drag
constexpr float kBaseSize = 300;
constexpr float kStickAreaHeight = 0.45f;  // fraction of the screen, from the bottom
constexpr float kKnobSize = 130;

void BuildJoystick(Transform* hud) {
    // A thumb can start the stick anywhere on the lower part of the screen, below the gunner,
    // so the stick never hides it; the area sits below every other widget of the head-up
    // display so their buttons stay on top.
    GameObject* area = ui::Node(hud, "yaoGanArea", Place{});
    engine::RectTransform* rect = ui::RectOf(area);
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, kStickAreaHeight};
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    area->AddComponent<engine::Image>()->color = glm::vec4(0);
    area->transform->SetAsFirstSibling();

    constexpr glm::vec4 released{1, 1, 1, YaoGanControl::kReleasedAlpha};
    engine::Image* base = ui::MakeImage(area->transform, "yaoGanFather", "joystick_base",
                                        Place{kStickRest, {kBaseSize, kBaseSize}, {0, 0}}, released);
    base->raycastTarget = false;
    engine::Image* son = ui::MakeImage(base->transform, "yaoGanSon", "joystick_base",
                                       Place{{0, 0}, {kBaseSize * 0.55f, kBaseSize * 0.55f}}, released);
    son->raycastTarget = false;
    engine::Image* knob =
        ui::MakeImage(base->transform, "yaoGanTouch", "joystick_knob", Place{{0, 0}, {kKnobSize, kKnobSize}});
    knob->raycastTarget = false;

    auto* stick = area->AddComponent<YaoGanControl>();
    stick->yaoGanFather = ui::RectOf(base->gameObject);
    stick->yaoGanSon = ui::RectOf(son->gameObject);
    stick->yaoGanTouch = ui::RectOf(knob->gameObject);
}

void BuildPause(Transform* hud, Transform* panelParent) {
    GameObject* host = ui::Node(hud, "battlePause", Place{{0, 0}, {0, 0}});
    auto* pause = host->AddComponent<BattlePause>();
    engine::Ref<BattlePause> ref = pause;

    engine::Button* button =
        ui::MakeButton(hud, "Pause", "", Place{{-70, -250}, {110, 110}, {1, 1}}, "button_round");
    ui::Label(button->transform, "pauseIcon", "II", Place{{0, 4}, {100, 100}}, 52, Palette::White,
              engine::TextAnchor::MiddleCenter, false);
    button->onClick.AddListener([ref] {
        if (BattlePause* p = ref.get()) p->Pause();
    });

    GameObject* panel = ui::Fill(panelParent, "pausePanel");
    GameObject* window = ui::ModalWindow(panel->transform, {760, 1040}, "暂停");
    engine::Button* resume =
        ui::MakeButton(window->transform, "Resume", "继续", Place{{0, 270}, {420, 150}}, "button_green", 60);
    resume->gameObject->GetComponent<engine::Image>()->type = engine::ImageType::Sliced;
    resume->onClick.AddListener([ref] {
        if (BattlePause* p = ref.get()) p->Resume();
    });
    // The settings' own switches, which keep the setting and silence the guns' loops at once;
    // there is no menu music in a battle to start.
    GameObject* switches = ui::Fill(window->transform, "pauseSwitches");
    auto* settings = switches->AddComponent<SetPanel>();
    settings->startsMenuMusic = false;
    engine::Ref<SetPanel> settingsRef = settings;
    settings->musicDuiHao =
        screens::SettingSwitchRow(switches->transform, "music", "音乐", "MusicButtonClick", "musicDuiHao", 90,
                                  settingsRef, &SetPanel::MusicButtonClick);
    settings->seDuiHao = screens::SettingSwitchRow(switches->transform, "sound", "音效", "SEButtonClick",
                                                   "seDuiHao", -60, settingsRef, &SetPanel::SEButtonClick);
    engine::Button* quit = ui::MakeButton(window->transform, "QuitBattle", "退出战斗",
                                          Place{{0, -250}, {420, 130}}, "button_red", 52);
    quit->gameObject->GetComponent<engine::Image>()->type = engine::ImageType::Sliced;
    quit->onClick.AddListener([ref] {
        if (BattlePause* p = ref.get()) p->QuitBattle();
    });
    BackKeyTarget::PressOnBack(panel, resume);

    // Leaving counts as a lost battle: the player says so first.
    GameObject* confirm = ui::Fill(panelParent, "quitConfirmPanel");
    confirm->AddComponent<engine::Image>()->color = glm::vec4(0, 0, 0, 0.5f);
    GameObject* ask = ui::ModalWindow(confirm->transform, {800, 560}, "退出战斗", "quitConfirmTitle");
    ui::Label(ask->transform, "quitConfirmText", "退出战斗将判为失败，确定吗？", Place{{0, 40}, {520, 220}},
              42, Palette::Ink);
    engine::Button* yes = ui::MakeButton(ask->transform, "QuitConfirm", "确定",
                                         Place{{170, -150}, {280, 130}}, "button_red", 52);
    yes->onClick.AddListener([ref] {
        if (BattlePause* p = ref.get()) p->QuitConfirm();
    });
    engine::Button* no = ui::MakeButton(ask->transform, "QuitCancel", "取消", Place{{-170, -150}, {280, 130}},
                                        "button_blue", 52);
    no->onClick.AddListener([ref] {
        if (BattlePause* p = ref.get()) p->QuitCancel();
    });
    BackKeyTarget::PressOnBack(confirm, no);
    confirm->SetActive(false);
    pause->quitConfirmPanel = confirm;
    panel->SetActive(false);
    pause->pausePanel = panel;
}

}  // namespace

void BuildPlayerSide(engine::World&, const BattleSceneParts& parts) {
    if (!parts.hud) return;
    BuildJoystick(parts.hud);
    BuildPause(parts.hud, parts.uiParent ? parts.uiParent : parts.hud);
}

}  // namespace content::battle
