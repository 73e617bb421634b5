// The battle tutorial's five steps.
#include "game/battle/player/FightTeacher.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/enemies/SpecialHooks.h"
#include "game/battle/player/YaoGanControl.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/MessageNames.h"
#include "game/core/SceneNames.h"
#include "game/core/Sys.h"
#include "game/core/TemplatePaths.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/services/Net_http.h"

namespace {

constexpr int kGroupId = 102;  // the grenade step's crowd
constexpr int kGroupHp = 4;
// Seconds between two polls of the waiting routines, so a finished turn or a dead zombie is
// noticed up to about this much late.
constexpr float kCheckEvery = 0.1f;

// The three turning steps: where the zombie comes from and the hint that points there.
constexpr glm::vec3 kFront{0, 0, 8};
constexpr glm::vec3 kLeft{-8, 0, 0};
constexpr glm::vec3 kBack{0, 0, -8};
// The diagonal points lie about 11.3 units from the origin (the root of 64 + 64) against 8 for the
// straight ones, so a zombie placed there starts farther out.
constexpr glm::vec3 kFrontLeft{-8, 0, 8};
constexpr glm::vec3 kBackRight{8, 0, -8};

// SpecialEnemyGive does not derive from Component, hence the dynamic_cast over the object's
// components. The first match wins, children are not searched, and the object itself must not be
// null.
template <class T>
T* FindOn(engine::GameObject* object) {
    for (const auto& c : object->components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

}  // namespace

bool FightTeacher::FacesToward(float yaw, glm::vec3 point) {
    const float towards = std::atan2(point.x, point.z) * engine::Mathf::Rad2Deg;
    return std::fabs(engine::Mathf::DeltaAngle(yaw, towards)) <= kFacingDegrees;
}

void FightTeacher::Awake() {
    GameDate& data = GameDate::Instance();
    // The stage data is read after this load, and both happen in Awake so that bornEffect is set
    // before Start spawns the first zombie.
    data.LoadInfor();
    // The tutorial's zombies come out of the ground as the first stage's do.
    Sys::Instance().bornEffect = data.stage.bornEffect;
}

void FightTeacher::Start() {
    bus_ = FrameWork::BusConnection(this);
    for (auto& panel : newTeacherPanels)
        if (engine::GameObject* p = panel.get()) p->SetActive(false);
    if (engine::GameObject* button = handBoomButton.get()) button->SetActive(false);
    TeacherNumTest();
    if (Net_http* net = Net_http::instance()) net->SetInfo(Http_OP::UIINTERFACE, net->SetUI("TeacherUI"), 30);
}

void FightTeacher::message(const FrameWork::s_message& message) {
    if (message.m_type != FrameWork::msg::gameFailed || leaving_) return;
    // A zombie reached the gunner: the scene opens again on the same step.
    LeaveScene(FrameWork::scene::teacher.copy());
}

void FightTeacher::TeacherNumTest() {
    switch (GameDate::Instance().date.newHandTeacherNum) {
        case 1:
            TeacherOne(kFront, kBack, 1);
            break;
        case 2:
            TeacherOne(kLeft, kFront, 2);
            break;
        case 3:
            TeacherOne(kBack, kLeft, 3);
            break;
        case 4: {
            Sys& sys = Sys::Instance();
            sys.fightIsRun = true;
            sys.attackType = game::AttackNumber(game::GunnerAttack::Flamethrower);
            FrameWork::cmessage_center::Post(FrameWork::msg::gunChangeType);
            ShowPrompt(kFlamePrompt, true);
            StartRoutine(WaveSequence());
            break;
        }
        case 5:
            SpawnGroup();
            Sys::Instance().fightIsRun = true;
            StartRoutine(GrenadeSequence());
            break;
        default:
            break;  // 6, 7 and 0 belong to the menus
    }
}

void FightTeacher::TeacherOne(glm::vec3 point, glm::vec3 turnFrom, int hint) {
    // A step played again opens with the gunner as the scene builds it, which may already aim
    // at this step's zombie (the third one comes from where it faces): it is turned to where
    // the step before left it, so that the prompt asks for a turn and the player makes it.
    if (engine::Transform* node = player.get(); node && FacesToward(PlayerYaw(), point))
        node->SetRotation(
            engine::Mathf::Euler(0, std::atan2(turnFrom.x, turnFrom.z) * engine::Mathf::Rad2Deg, 0));
    playNowRotate = player ? engine::Mathf::ToEuler(player->rotation()) : glm::vec3(0.0f);
    turnToward_ = point;
    ShowPrompt(kTurnPrompt, true);
    // The zombie of a turning step walks in like any other, so the fight runs from the start.
    Sys::Instance().fightIsRun = true;
    SpawnEnemy(point);
    StartRoutine(TurnThenEnemyWait());
    if (engine::Animator* anim = moveAnim.get()) anim->SetInteger("move", hint);
}

engine::GameObject* FightTeacher::SpawnEnemy(glm::vec3 point) {
    engine::GameObject* enemy =
        Sys::Instance().Get(FrameWork::tpl::enemy, GameParentManager::enemyParent.get());
    if (!enemy) return nullptr;
    enemy->transform->SetPosition(point);
    enemy->transform->LookAt(glm::vec3(0.0f));
    enemy->SetActive(true);
    enemyTarget = enemy;
    return enemy;
}

void FightTeacher::SpawnGroup() {
    // The large group of the special table, round the gunner as it enters in battle.
    const SpecialKind* kind = GameDate::Instance().kinds.specials.Find(kGroupId);
    if (!kind) return;
    engine::GameObject* group =
        Sys::Instance().Get(kind->poolKey, kind->templatePath, GameParentManager::enemyParent.get());
    if (!group) return;
    group->transform->SetPosition(glm::vec3(0.0f));
    group->SetActive(true);
    if (auto* give = FindOn<SpecialEnemyGive>(group)) give->EnemyGive(kGroupHp);
}

// The enum value is the index into newTeacherPanels, so the panels must be assigned in that order.
// A shorter list just shows nothing for the missing ones.
void FightTeacher::ShowPrompt(Prompt prompt, bool show) {
    const auto index = static_cast<size_t>(prompt);
    if (index >= newTeacherPanels.size()) return;
    if (engine::GameObject* panel = newTeacherPanels[index].get()) panel->SetActive(show);
}

float FightTeacher::PlayerYaw() const {
    return player ? engine::Mathf::ToEuler(player->rotation()).y : 0.0f;
}

// The new number is saved before the next step starts, so an interruption during step 4, for
// example, resumes at 4 and not at 3.
void FightTeacher::EndStep() {
    GameDate& data = GameDate::Instance();
    data.date.newHandTeacherNum += 1;
    data.SaveInfor();
    TeacherNumTest();
}

engine::Routine FightTeacher::TurnThenEnemyWait() {
    while (!FacesToward(PlayerYaw(), turnToward_)) co_await engine::Wait(kCheckEvery);
    ShowPrompt(kTurnPrompt, false);
    while (enemyTarget && enemyTarget->activeSelf()) co_await engine::Wait(kCheckEvery);
    EndStep();
}

// Counted from the start, the prompt goes at 2 s, three zombies come at 5, 8 and 11 s, and a
// single one at 14 s: ten in all if each spawn succeeds.
engine::Routine FightTeacher::WaveSequence() {
    co_await engine::Wait(2);
    ShowPrompt(kFlamePrompt, false);
    co_await engine::Wait(3);
    for (glm::vec3 p : {kFront, kLeft, kBack}) SpawnEnemy(p);
    co_await engine::Wait(3);
    for (int wave = 0; wave < 2; ++wave) {
        for (glm::vec3 p : {kFrontLeft, kLeft, kBackRight}) SpawnEnemy(p);
        co_await engine::Wait(3);
    }
    SpawnEnemy(kFrontLeft);
    // Only the zombie spawned last is waited for; earlier ones may still be walking.
    while (enemyTarget && enemyTarget->activeSelf()) co_await engine::Wait(kCheckEvery);
    EndStep();
}

// After 4 s the fight is halted and turning locked before the button appears. The routine ends
// there without EndStep: HandBoom advances the step instead.
engine::Routine FightTeacher::GrenadeSequence() {
    co_await engine::Wait(4);
    Sys::Instance().fightIsRun = false;
    if (YaoGanControl* stick = YaoGanControl::Instance.get()) stick->isturn = false;
    FrameWork::cmessage_center::Post(FrameWork::msg::playStop);
    ShowPrompt(kGrenadePrompt, true);
    if (engine::GameObject* button = handBoomButton.get()) button->SetActive(true);
}

// Hiding the button also blocks a second tap, which would otherwise raise the saved step from 6 to
// 7 and start another closing.
void FightTeacher::HandBoom() {
    if (leaving_ || !handBoomButton || !handBoomButton->activeSelf()) return;
    ShowPrompt(kGrenadePrompt, false);
    handBoomButton->SetActive(false);
    // The step is saved at the tap, so closing the game during the blast still finds step 6.
    GameDate& data = GameDate::Instance();
    data.date.newHandTeacherNum += 1;
    data.SaveInfor();
    battle::ShowEffect("boob_big_new", glm::vec3(0.0f), transform->rotation());
    StartRoutine(ClosingSequence());
}

engine::Routine FightTeacher::ClosingSequence() {
    leaving_ = true;
    co_await engine::Wait(0.7f);
    battle::PlaySound(FrameWork::SoundClip::GrenadeBlast);
    FrameWork::cmessage_center::Post(FrameWork::msg::enemyAllDead);
    co_await engine::Wait(1);
    LeaveScene(FrameWork::scene::beingUI.copy());
    if (AudioManager* audio = AudioManager::Instance.get()) audio->ClickButtonMusic();
}

void FightTeacher::LeaveScene(const std::string& nextScene) {
    leaving_ = true;
    battle::StopGunLoops();
    Sys& sys = Sys::Instance();
    sys.PoolClear();
    GameParentManager::DestroyChildren();
    sys.sceneName = nextScene;
    sys.fightIsRun = false;
    engine::SceneManager::LoadScene(FrameWork::scene::beginLoading.index);
}
