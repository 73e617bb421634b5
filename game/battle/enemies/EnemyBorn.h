// The battle's spawner. From the stage record it splits the ordinary enemies into waves, deals
// out their hit points, lays each wave out on a ring around the gunner and releases its
// enemies one by one. Beside the waves it runs the special clock (groups and strong single
// enemies, one after another) and the boss clock (once). When every ordinary enemy is dead it
// pulls the remaining specials and the boss forward.
//
// Waves and specials wait for the fly-in ("beingAttack") and stop while the fight is not
// running; the boss clock counts from the spawner's start whatever happens.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"
#include "game/data/Stages.h"

class EnemyBorn : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kMinWave = 2;
    static constexpr float kHpEntryGap = 0.01f;
    static constexpr float kPointSpacing = 1.0f;

    Stage stage;
    bool canAttack = false;
    std::vector<int> enemyNumlist;
    std::vector<int> enemyHpList;
    std::vector<glm::vec3> bornVectList;
    int enemyNowWaveNum = 0;
    int nowWaveNum = 0;
    int enemyNowNum = 0;
    float bornNeedTime = 6;
    float countTime = 100;
    float singleBornNeedTime = 0.1f;
    float singleCountTime = 0;
    float bornRange = 12;
    int specialNum = 0;
    float specialCountTime = 0;
    int bossShowState = 0;
    float bossCountTime = 0;

    // Wave sizes: enemyNum shared out over enemyWave waves, each first-half wave giving a random
    // part of its enemies to its mirror wave and keeping at least minNum. A wave that already
    // holds fewer than minNum gives nothing. Empty for fewer than one wave.
    static std::vector<int> GetEnemyNumList(int enemyNum, int enemyWave, int minNum);
    // One hit-point entry: entry i of enemyNum, with `remaining` points still to deal.
    static int NextHp(int i, int enemyNum, int remaining, int minHp);
    // The hit-point list at once (what the timed sequence builds one entry per 0.01 s).
    static std::vector<int> HpList(int enemyHp, int enemyNum, int minHp);
    std::vector<glm::vec3> GetPosList(int posNum) const;
    glm::vec3 GetPos() const;
    glm::vec3 GetSpecialVect() const;

    void BornInforLoad();
    void EnemyBornControl();
    void SpecialEnemyBorn();
    void SpecialEnemyIns();
    void BossShowCount();

    void Start() override;
    void Update() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "EnemyBorn"; }

  private:
    engine::Routine EnemyHpListCreat(int enemyHp, int enemyNum, int minHp);
    engine::Routine SpecialEnemyEarlyBorn();
    void BossShow();
    engine::RoutineHandle earlyBorn_;
    FrameWork::BusConnection bus_;
};
