// The battle controller.
#include "game/battle/enemies/FightManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"
#include "engine/math/Mathf.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/player/Player.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/Manager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/TemplatePaths.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/services/Net_http.h"

// Runs a battle from loading the save to opening the game-over panel. Awake loads the data that
// Start then uses for the display, the gunner and the pool. Sys carries the state shared with the
// enemies: they raise deadEnemyNum and post enemyDead, WinTest compares the count with
// totalEnemyNum, and fightIsRun stops the walking and the grenade button once the fight is
// decided. A win and a loss both end in OverShow, told apart by endState.
engine::Ref<FightManager> FightManager::Instance;

namespace {

constexpr int kGrenades = 3;
constexpr int kNeedGrenades = 2;
constexpr int kSilentPrefill = 2;

}  // namespace

// An id missing from the table counts as no members, so it adds nothing to the deaths needed.
int FightManager::SpecialMembers(int specialId) {
    const SpecialKind* kind = GameDate::Instance().kinds.specials.Find(specialId);
    return kind ? kind->members : 0;
}

// Twenty ordinary enemies, groups of 3 and 4 and a boss make 20 + 7 + 1 = 28. With specialAppear
// empty the groups are left out and the total is 21. A total above the enemies that really appear
// could never be reached, so it has to match what is sent in.
int FightManager::TotalEnemiesOf(const Stage& stage) {
    int total = stage.enemyNum;
    if (!stage.specialAppear.empty())
        for (int id : stage.specialId) total += SpecialMembers(id);
    if (stage.bossId != 0) total += 1;
    return total;
}

// nowLv counts from 0, so InforRead passes it plus 1 and plus 2. On the last of 10 stages nowLv is
// 9, which gives 10 and 11, and both texts show 10.
int FightManager::ShownStageNumber(int index, int stageCount) {
    return std::clamp(index, 0, stageCount);
}

void FightManager::Awake() {
    if (!Instance) Instance = this;
    GameDate::Instance().LoadInfor();
}

// InforRead has to run before ReLoad, because it sets the bornEffect in Sys that ReLoad uses to
// fill the pool.
void FightManager::Start() {
    battle::PlaySound(FrameWork::SoundClip::BattleStart);
    bus_ = FrameWork::BusConnection(this);
    InforRead();
    GoldTextRead();
    HeroModeChange();
    ReLoad();
    MaterialsChange(heroMaterials);
    if (Net_http* net = Net_http::instance())
        net->SetInfo(Http_OP::UIINTERFACE, net->SetUI("F_" + std::to_string(GameDate::Instance().date.nowLv)),
                     30);
}

void FightManager::InforRead() {
    GameDate& data = GameDate::Instance();
    const int stages = static_cast<int>(data.stages.stageArray.size());
    if (engine::Text* t = nowLvText.get())
        t->text = std::to_string(ShownStageNumber(data.date.nowLv + 1, stages));
    if (engine::Text* t = nextLvText.get())
        t->text = std::to_string(ShownStageNumber(data.date.nowLv + 2, stages));
    Sys& sys = Sys::Instance();
    sys.fightIsRun = true;
    // Sys is shared beyond this controller, so a count left from an earlier battle would bring the
    // win too soon.
    sys.deadEnemyNum = 0;
    sys.bornEffect = data.stage.bornEffect;
    totalEnemyNum = TotalEnemiesOf(data.stage);
    if (engine::Image* bar = lvSliderImage.get()) bar->SetFillAmount(0);
    engine::Log::Info("敌人总数：{}", totalEnemyNum);
}

void FightManager::GoldTextRead() {
    const Date& date = GameDate::Instance().date;
    if (engine::Text* t = goldNumText.get())
        t->text = Sys::Instance().NumToString(fmt::format("{:.0f}", date.goldNum));
    if (engine::Text* t = airSupText.get()) t->text = std::to_string(date.handboomNum);
}

void FightManager::HeroModeChange() {
    GameDate& data = GameDate::Instance();
    const Hero* hero = data.heroManager.HeroAt(data.date.maxHeroLv);
    if (!hero) return;
    engine::GameObject* model = engine::Instantiate("HeroModel/" + hero->model);
    if (!model) return;
    // Has to be the world origin: EnemyMove::EnemyToMove steers every walker there.
    model->transform->SetPosition(glm::vec3(0.0f));
    model->transform->SetRotation(engine::Mathf::Euler(0, 180, 0));
    model->transform->SetLocalScale(glm::vec3(heroScale));
    // Armed for its role before it is activated.
    Player::Arm(model, GunnerRole::Fighting);
    model->SetActive(true);
}

void FightManager::ReLoad() {
    Date& date = GameDate::Instance().date;
    Sys& sys = Sys::Instance();
    // The new objects play their sounds as they wake; nobody should hear the pool fill.
    const int se = date.se;
    // This overwrites the player's own sound setting for the length of the fill. The last line
    // puts it back, so a return added in between would leave the setting changed.
    date.se = kSilentPrefill;
    // A battle opened straight away (tests, development) has not made the battle parents yet.
    if (!GameParentManager::enemyParent)
        if (engine::GameObject* managers = FrameWork::Manager::parent.get())
            GameParentManager::Init(managers->transform);
    engine::Transform* enemies = GameParentManager::enemyParent.get();
    engine::Transform* effects = GameParentManager::effectParent.get();
    for (int i = 0; i < kPrefill; ++i) {
        sys.Reload(FrameWork::tpl::enemy, enemies);
        sys.Reload(FrameWork::tpl::enemyHurtEffect, effects);
        sys.Reload(FrameWork::tpl::enemyDeadEffect, effects);
        sys.Reload(sys.bornEffect, "little/" + sys.bornEffect, effects);
    }
    // Grenades cannot be thrown without stock, so the blast is prepared only when at least one is
    // held.
    if (date.handboomNum >= 1) sys.Reload(FrameWork::tpl::grenadeBlast, effects);
    date.se = se;
}

void FightManager::MaterialsChange(std::vector<engine::Ref<engine::MeshRenderer>>& materials) {
    for (auto& material : materials)
        if (engine::MeshRenderer* m = material.get()) m->shader = kOutlineShader;
}

void FightManager::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName type = message.m_type;
    if (type == FrameWork::msg::enemyDead) {
        WinTest();
    } else if (type == FrameWork::msg::gameFailed) {
        // A win stands: an enemy that touches the gunner afterwards cannot turn it into a loss.
        if (outcome_ == Outcome::Won) return;
        outcome_ = Outcome::Lost;
        Sys::Instance().fightIsRun = false;
        Sys::Instance().endState = 1;
        StartRoutine(OverShow());
    } else if (type == FrameWork::msg::headInforRead) {
        GoldTextRead();
    } else if (type == FrameWork::msg::screenGreen) {
        if (engine::ParticleSystem* effect = screenEffect.get()) effect->Play();
    } else if (type == FrameWork::msg::totalEnemyAdd) {
        // Raises the goal in the middle of a fight; WinTest measures the bar against the new total
        // at the next death.
        totalEnemyNum += message.m_site;
    } else if (type == FrameWork::msg::InforShow) {
        InforShow();
    }
}

void FightManager::WinTest() {
    Sys& sys = Sys::Instance();
    // Drawn before the outcome is looked at, so deaths after a loss still move the bar. With 7 of
    // 28 dead it is filled to 0.25.
    if (engine::Image* bar = lvSliderImage.get())
        bar->SetFillAmount(static_cast<float>(static_cast<double>(sys.deadEnemyNum) / totalEnemyNum));
    if (sys.deadEnemyNum < totalEnemyNum || outcome_ == Outcome::Lost) return;
    outcome_ = Outcome::Won;
    engine::Log::Info("过关");
    // fightIsRun is cleared just below, so the stage number moves up and is saved only once per
    // win.
    if (sys.fightIsRun) {
        auto batch = GameDate::BeginBatch();
        GameDate& data = GameDate::Instance();
        // The highest valid index: with 10 stages it is 9, and winning the last stage leaves nowLv
        // at 9. The outer max gives 0 instead of -1 for an empty stage list.
        const int last = std::max(static_cast<int>(data.stages.stageArray.size()) - 1, 0);
        data.date.nowLv = std::min(data.date.nowLv + 1, last);
        // maxLv only rises, so winning an earlier stage again does not lower it.
        if (data.date.maxLv < data.date.nowLv) data.date.maxLv = data.date.nowLv;
        data.SaveInfor();
    }
    sys.fightIsRun = false;
    sys.endState = 2;
    StartRoutine(OverShow());
}

engine::Routine FightManager::OverShow() {
    co_await engine::Wait(kOverDelay);
    Sys::Instance().CreatePanel("gameOverPanel", uiParent.get());
    GamOverHeroModeChange();
}

void FightManager::GamOverHeroModeChange() {
    GameDate& data = GameDate::Instance();
    const Hero* hero = data.heroManager.HeroAt(data.date.maxHeroLv);
    // One slot per anchor, so the same index fits both lists.
    heroModels.resize(heroModelFather.size());
    for (size_t i = 0; i < heroModelFather.size(); ++i) {
        // Removes the model of an earlier call, so that repeated calls do not stack heroes on one
        // anchor.
        if (engine::GameObject* old = heroModels[i].get()) engine::Destroy(old);
        heroModels[i] = nullptr;
        engine::Transform* anchor = heroModelFather[i].get();
        if (hero && anchor)
            if (engine::GameObject* model = engine::Instantiate("HeroModel/" + hero->model, anchor)) {
                model->transform->SetLocalPosition(glm::vec3(0.0f));
                model->transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
                Player::Arm(model, GunnerRole::Posing);
                model->SetActive(true);
                heroModels[i] = model;
            }
        FrameWork::cmessage_center::Post(FrameWork::msg::heroGameOverAnim);
    }
}

void FightManager::InforShow() {
    engine::GameObject* popup = Sys::Instance().Get(FrameWork::tpl::inforShow, transform);
    if (!popup) return;
    popup->transform->SetLocalPosition(glm::vec3(0.0f));
    popup->SetActive(true);
}

// The grenade is spent at the press, while the kills follow 0.7 s later in Boom. A press after the
// fight has ended gives the click and nothing more; one without stock opens the offer panel
// instead.
void FightManager::AllDestroy() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->ClickButtonMusic();
    Sys& sys = Sys::Instance();
    if (!sys.fightIsRun) return;
    GameDate& data = GameDate::Instance();
    if (data.date.handboomNum < 1) {
        sys.NeedMoreGoldOrHandBoom(uiParent.get(), kNeedGrenades);
        return;
    }
    {
        // The count and its report are one save: a crash between them would lose the grenade
        // unreported, or report one never used.
        auto batch = GameDate::BeginBatch();
        data.DateNumChange(kGrenades, -1, 0);
        if (Net_http* net = Net_http::instance())
            net->SetInfo(Http_OP::PROP, net->SetProp("Item_2", "0", "1", "Consume"), 30);
    }
    StartRoutine(Boom());
    // Redrawn after the count has dropped, so the display shows what is left.
    GoldTextRead();
    battle::ShowEffect("boob_big_new", glm::vec3(0.0f), transform->rotation());
}

engine::Routine FightManager::Boom() {
    co_await engine::Wait(kBoomDelay);
    battle::PlaySound(FrameWork::SoundClip::GrenadeBlast);
    // The fight may have been decided during the delay. The blast is still heard, but the enemies
    // are told to die only while the fight runs; each active one then goes through EnemyDead, so
    // these deaths count towards the win as usual.
    if (Sys::Instance().fightIsRun) FrameWork::cmessage_center::Post(FrameWork::msg::enemyAllDead);
}
