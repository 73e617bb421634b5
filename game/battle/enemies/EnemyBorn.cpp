// The spawner.
#include "game/battle/enemies/EnemyBorn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "engine/math/Random.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/enemies/SpecialHooks.h"
#include "game/core/GameParentManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/TemplatePaths.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"

namespace {

// Runs three release clocks from Update: one for the waves, one for the specials and one for the
// boss. Start copies the stage record, publishes the average hit points and prepares the wave
// sizes, while a routine fills the hit-point list over the following frames. Messages steer the
// clocks: beingAttack opens the waves and specials, and enemyDead, once the ordinary enemies are
// all dead, pushes the special and boss clocks forward. Actors come from the pool through Sys, are
// placed on the ring or at the centre, and are then activated. The wave points in bornVectList
// also tell whether a wave is in progress.
constexpr float kDegToRad = 0.017453292f;
constexpr float kEarlyWait = 1.0f;
constexpr float kEarlySpecialJump = 20.0f;
constexpr float kEarlyBossJump = 5.0f;

// Returns the first component, in the object's own order, that is a T or derives from it; null
// when there is none. This lets the spawner reach a give interface without knowing the concrete
// class.
template <class T>
T* FindOn(engine::GameObject* object) {
    for (const auto& c : object->components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Plans

std::vector<int> EnemyBorn::GetEnemyNumList(int enemyNum, int enemyWave, int minNum) {
    // Also keeps the division and remainder below away from zero.
    if (enemyWave < 1) return {};
    std::vector<int> list(static_cast<size_t>(enemyWave), enemyNum / enemyWave);
    const int count = enemyWave;
    // The remainder is dealt one by one to random waves: 11 enemies in 3 waves start as 3, 3, 3,
    // and the 2 left over may land on the same wave.
    for (int k = 0; k < enemyNum % enemyWave; ++k)
        list[static_cast<size_t>(engine::Random::Range(0, count))] += 1;
    // Pairs wave i with wave count - 1 - i, so the total is unchanged and the middle wave of an
    // odd count is left alone.
    for (int i = 0; i < count / 2; ++i) {
        int& give = list[static_cast<size_t>(i)];
        // A wave already below the minimum has nothing to spare.
        if (give < minNum) continue;
        int a = engine::Random::Range(0, count - i);
        while (a > give - minNum) a = engine::Random::Range(0, count - i);
        give -= a;
        list[static_cast<size_t>(count - 1 - i)] += a;
    }
    return list;
}

int EnemyBorn::NextHp(int i, int enemyNum, int remaining, int minHp) {
    // The last entry takes whatever is left, so the entries add up to the points dealt out. It
    // also returns early for enemyNum 0 or 1, before the division below.
    if (i >= enemyNum - 1) return remaining;
    // An empty or reversed range gives minHp.
    return engine::Random::Range(minHp, 2 * (remaining / enemyNum));
}

std::vector<int> EnemyBorn::HpList(int enemyHp, int enemyNum, int minHp) {
    std::vector<int> list;
    int remaining = enemyHp;
    for (int i = 0; i < enemyNum; ++i) {
        const int v = NextHp(i, enemyNum, remaining, minHp);
        if (i < enemyNum - 1) remaining -= v;
        list.push_back(v);
    }
    return list;
}

// Makes the same draws as HpList, but appends them to enemyHpList over time. EnemyBornControl
// reads that list while it is still growing and must check its size first.
engine::Routine EnemyBorn::EnemyHpListCreat(int enemyHp, int enemyNum, int minHp) {
    int remaining = enemyHp;
    for (int i = 0; i < enemyNum; ++i) {
        const int v = NextHp(i, enemyNum, remaining, minHp);
        if (i < enemyNum - 1) remaining -= v;
        enemyHpList.push_back(v);
        co_await engine::Wait(kHpEntryGap);
    }
}

// A random whole degree on a circle of radius bornRange around the world origin, at height 0. With
// the default 12, 0 degrees gives (12, 0, 0) and 90 degrees about (0, 0, 12).
glm::vec3 EnemyBorn::GetPos() const {
    const auto degrees = static_cast<float>(engine::Random::Range(0, 360));
    return {std::cos(degrees * kDegToRad) * bornRange, 0, std::sin(degrees * kDegToRad) * bornRange};
}

std::vector<glm::vec3> EnemyBorn::GetPosList(int posNum) const {
    std::vector<glm::vec3> points;
    // A negative count would become a huge size when cast, so it is held at 0; the loop then adds
    // nothing.
    points.reserve(static_cast<size_t>(std::max(posNum, 0)));
    for (int n = 0; n < posNum; ++n) {
        glm::vec3 candidate = GetPos();
        // Each chosen point is compared once, in order; a redraw is checked against the same
        // point again but never against those already passed.
        for (const glm::vec3& chosen : points)
            while (glm::distance(candidate, chosen) < kPointSpacing) candidate = GetPos();
        points.push_back(candidate);
    }
    return points;
}

// Prefers a place away from the current wave's points, with at most one redraw per point, so
// spacing is not guaranteed. Between waves bornVectList is empty and the first draw is used.
glm::vec3 EnemyBorn::GetSpecialVect() const {
    glm::vec3 candidate = GetPos();
    for (const glm::vec3& point : bornVectList)
        if (glm::distance(candidate, point) < kPointSpacing) candidate = GetPos();
    return candidate;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void EnemyBorn::Start() {
    stage = GameDate::Instance().stage;
    Sys& sys = Sys::Instance();
    // Rounded up: 1000 points over 30 enemies give 34. BloodShow measures its strength levels
    // against this value, so it is set before anything is released.
    sys.averangeHp = stage.enemyNum > 0 ? static_cast<int>(std::ceil(static_cast<float>(stage.enemyHp) /
                                                                     static_cast<float>(stage.enemyNum)))
                                        : std::max(stage.enemyHp, 1);
    bus_ = FrameWork::BusConnection(this);
    BornInforLoad();
}

void EnemyBorn::BornInforLoad() {
    // The stage gives milliseconds and the clock counts seconds.
    bornNeedTime = stage.enemyAppear / 1000.0f;
    enemyNumlist = GetEnemyNumList(stage.enemyNum, stage.enemyWave, kMinWave);
    StartRoutine(EnemyHpListCreat(stage.enemyHp, stage.enemyNum, stage.minHp));
    // bossShowState is 0 for a stage without a boss, 1 while the boss clock runs and 2 once the
    // release has been tried.
    if (stage.bossId != 0) bossShowState = 1;
}

void EnemyBorn::Update() {
    EnemyBornControl();
    SpecialEnemyBorn();
    BossShowCount();
}

void EnemyBorn::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::beingAttack) {
        canAttack = true;
    } else if (message.m_type == FrameWork::msg::enemyDead) {
        if (Sys::Instance().deadEnemyNum < stage.enemyNum) return;
        // Another death within the one-second wait restarts it, so deaths close together cause one
        // jump; a death after the jump starts a new wait.
        if (earlyBorn_) StopRoutine(earlyBorn_);
        earlyBorn_ = StartRoutine(SpecialEnemyEarlyBorn());
    }
}

engine::Routine EnemyBorn::SpecialEnemyEarlyBorn() {
    co_await engine::Wait(kEarlyWait);
    // Added to the clock rather than releasing directly: a special due after 30 s with 12 s
    // counted becomes due at once. SpecialEnemyBorn zeroes the clock on release, so one jump
    // brings forward a single special at most.
    specialCountTime += kEarlySpecialJump;
    bossCountTime += kEarlyBossJump;
}

// ---------------------------------------------------------------------------------------------
// Releases

void EnemyBorn::EnemyBornControl() {
    Sys& sys = Sys::Instance();
    // Returning before the clocks advance freezes them, so a pause does not use up waiting time.
    if (!sys.fightIsRun || !canAttack) return;
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    countTime += dt;
    if (countTime <= bornNeedTime) return;
    if (bornVectList.empty()) {
        // More waves than enemies leave some empty: they are passed over, not waited on.
        while (enemyNowWaveNum < static_cast<int>(enemyNumlist.size()) &&
               enemyNumlist[static_cast<size_t>(enemyNowWaveNum)] <= 0)
            enemyNowWaveNum += 1;
        if (enemyNowWaveNum < static_cast<int>(enemyNumlist.size()))
            bornVectList = GetPosList(enemyNumlist[static_cast<size_t>(enemyNowWaveNum)]);
        return;
    }
    if (enemyNowNum >= stage.enemyNum) return;
    singleCountTime += dt;
    if (singleCountTime <= singleBornNeedTime) return;
    // The list grows one entry per 0.01 s from the start; an enemy waits for its entry.
    if (nowWaveNum >= static_cast<int>(enemyHpList.size())) return;
    singleCountTime = 0;
    sys.enemyHp = enemyHpList[static_cast<size_t>(nowWaveNum)];
    engine::GameObject* enemy = sys.Get(FrameWork::tpl::enemy, GameParentManager::enemyParent.get());
    if (enemy) {
        enemy->transform->SetPosition(bornVectList[static_cast<size_t>(nowWaveNum)]);
        enemy->transform->LookAt(glm::vec3(0.0f));
        enemy->SetActive(true);
    }
    // Counted even when the pool gave no enemy, so a missing template cannot hold up the wave.
    nowWaveNum += 1;
    enemyNowNum += 1;
    if (nowWaveNum >= enemyNumlist[static_cast<size_t>(enemyNowWaveNum)]) {
        // The gap to the next wave runs from this wave's last release, not from its last death.
        // Clearing the points switches back to the waiting phase.
        countTime = 0;
        enemyNowWaveNum += 1;
        nowWaveNum = 0;
        bornVectList.clear();
    }
}

void EnemyBorn::SpecialEnemyBorn() {
    // Specials without timings are neither released nor counted in the stage's total.
    const size_t timed = stage.specialAppear.empty() ? 0 : stage.specialId.size();
    if (specialNum >= static_cast<int>(timed) || !Sys::Instance().fightIsRun || !canAttack) return;
    specialCountTime += static_cast<float>(engine::Time::deltaTime());
    const size_t k = static_cast<size_t>(specialNum);
    // Whole seconds: 1500 ms waits for more than 1 s.
    const int gap = k < stage.specialAppear.size() ? stage.specialAppear[k] / 1000 : 0;
    if (specialCountTime > static_cast<float>(gap)) {
        specialCountTime = 0;
        SpecialEnemyIns();
    }
}

void EnemyBorn::SpecialEnemyIns() {
    const size_t k = static_cast<size_t>(specialNum);
    // Moved on before anything can fail, so an entry that cannot be made is skipped rather than
    // tried again every frame.
    specialNum += 1;
    const int id = stage.specialId[k];
    const int hp = k < stage.specialHp.size() ? stage.specialHp[k] : 0;
    // Every id of the stage table has its kind: the tables are checked when they load.
    const SpecialKind* kind = GameDate::Instance().kinds.specials.Find(id);
    if (!kind) return;
    // The roll is 0 to 9: an otherFromRoll of 7 picks the other template on 7, 8 and 9, three
    // times in ten. Zero or less turns the choice off.
    const bool other = kind->otherFromRoll > 0 && engine::Random::Range(0, 10) >= kind->otherFromRoll;
    const std::string& path = other ? kind->otherTemplatePath : kind->templatePath;
    engine::GameObject* special =
        Sys::Instance().Get(kind->poolKey, path, GameParentManager::enemyParent.get());
    if (!special) {
        engine::Log::Info("special enemy {} ({}) could not be made; skipped", id, path);
        return;
    }
    // A group entering at the centre gathers round the gunner from where it stands.
    if (kind->EntersAtCentre())
        special->transform->SetPosition(glm::vec3(0.0f));
    else {
        special->transform->SetPosition(GetSpecialVect());
        special->transform->LookAt(glm::vec3(0.0f));
    }
    special->SetActive(true);
    if (auto* give = FindOn<SpecialEnemyGive>(special)) {
        // The stage's points are divided by the kind's hpShare: 900 with a share of 3 passes on
        // 300.
        give->EnemyGive(hp / kind->hpShare);
        if (kind->stillFirst) give->StopBeColl();
    }
}

void EnemyBorn::BossShowCount() {
    if (bossShowState != 1) return;
    bossCountTime += static_cast<float>(engine::Time::deltaTime());
    if (static_cast<double>(bossCountTime) * 1000.0 <= static_cast<double>(stage.bossAppear)) return;
    // Set before the release, so the boss is tried once even if BossShow returns early.
    bossShowState = 2;
    BossShow();
}

void EnemyBorn::BossShow() {
    const BossKind* kind = GameDate::Instance().kinds.bosses.Find(stage.bossId);
    if (!kind) return;  // checked when the tables load
    engine::GameObject* boss = Sys::Instance().Get(game::PoolKeyOf(kind->templatePath), kind->templatePath,
                                                   GameParentManager::enemyParent.get());
    if (!boss) {
        engine::Log::Info("boss {} could not be made; none released", stage.bossId);
        return;
    }
    boss->transform->SetPosition(GetSpecialVect());
    boss->transform->LookAt(glm::vec3(0.0f));
    boss->SetActive(true);
    if (auto* give = FindOn<BossInforGive>(boss)) give->EnemyInforGive(stage.bossId, stage.bossHp);
    const std::string& path = kind->entranceEffect;
    // Comes after the boss is placed and turned, because the effect copies its rotation and sits
    // one unit below its position.
    battle::ShowEffectFrom(game::PoolKeyOf(path), path, boss->transform->position() - glm::vec3(0, 1, 0),
                           boss->transform->rotation());
}
