// The battle's rules with numbers: wave sizes, the hit-point list, the spawn ring, the stage
// total, the reward, the hit-point bar and the damage a bullet's name carries.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/enemies/BloodShow.h"
#include "game/battle/enemies/EnemyBorn.h"
#include "game/battle/enemies/FightCamera.h"
#include "game/battle/enemies/FightManager.h"
#include "game/battle/enemies/GameOverUI.h"
#include "game/data/DesignTable.h"
#include "game/data/Stages.h"
#include "tests/game/GameFixture.h"

namespace {

int Sum(const std::vector<int>& v) {
    return std::accumulate(v.begin(), v.end(), 0);
}

TEST(WaveSizes, AddUpAndKeepTheFirstHalfAtTheMinimumOrMore) {
    struct Case {
        int enemies, waves;
    };
    for (const Case c : {Case{20, 3}, Case{20, 4}, Case{36, 4}, Case{7, 1}, Case{60, 6}, Case{5, 2}}) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<int> waves = EnemyBorn::GetEnemyNumList(c.enemies, c.waves, 2);
            ASSERT_EQ(static_cast<int>(waves.size()), c.waves);
            EXPECT_EQ(Sum(waves), c.enemies) << c.enemies << " in " << c.waves;
            for (int i = 0; i < c.waves / 2; ++i) EXPECT_GE(waves[static_cast<size_t>(i)], 2);
        }
    }
}

TEST(WaveSizes, TwentyInThreeOnlyMovesFromTheFirstToTheLastWave) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        const std::vector<int> waves = EnemyBorn::GetEnemyNumList(20, 3, 2);
        // 6, 6, 6 plus two extras; only wave 0 gives, and only to wave 2.
        EXPECT_GE(waves[1], 6);
        EXPECT_LE(waves[1], 8);
        EXPECT_LE(waves[0], 8);
        EXPECT_GE(waves[2], 6);
    }
}

TEST(WaveSizes, OneWaveHoldsEveryoneAndBadPlansNeverHang) {
    EXPECT_EQ(EnemyBorn::GetEnemyNumList(13, 1, 2), std::vector<int>{13});
    EXPECT_TRUE(EnemyBorn::GetEnemyNumList(10, 0, 2).empty());
    // Waves of one: nothing to give, nothing lost.
    const std::vector<int> thin = EnemyBorn::GetEnemyNumList(3, 3, 2);
    EXPECT_EQ(thin, (std::vector<int>{1, 1, 1}));
}

TEST(WaveSizes, TheStageTableRejectsAStageWithoutWaves) {
    auto row = [](int waves) {
        return R"({"id": 1, "enemyNum": 20, "enemyWave": )" + std::to_string(waves) + "}";
    };
    const std::string good = R"({"stageArray": [)" + row(3) + "]}";
    const std::string bad = R"({"stageArray": [)" + row(3) + ", " + row(0) + "]}";
    EXPECT_TRUE(game::ParseTable<Stages>(good, "Configs/Stages.json").Ok());
    auto rejected = game::ParseTable<Stages>(bad, "Configs/Stages.json");
    EXPECT_FALSE(rejected.Ok());
    EXPECT_EQ(rejected.error,
              "Configs/Stages.json: stageArray[1].enemyWave: a stage needs at least one wave, found 0");
}

TEST(HitPoints, TheListHoldsEveryEnemyAndAddsUpToTheStageTotal) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        const std::vector<int> list = EnemyBorn::HpList(394, 20, 8);
        ASSERT_EQ(list.size(), 20u);
        EXPECT_EQ(Sum(list), 394);
        // Every drawn entry lies between the least and twice the share of what was left.
        int remaining = 394;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            EXPECT_GE(list[i], 8);
            EXPECT_LT(list[i], std::max(2 * (remaining / 20), 9));
            remaining -= list[i];
        }
    }
}

TEST(HitPoints, AnEmptyRangeGivesTheLeast) {
    engine::Random::InitState(3);
    EXPECT_EQ(EnemyBorn::NextHp(0, 10, 40, 9), 9) << "2 x (40 / 10) = 8 is not above 9";
    EXPECT_EQ(EnemyBorn::NextHp(9, 10, 17, 9), 17) << "the last entry takes what is left";
}

TEST(SpawnRing, PointsLieOnTheRingAndEachIsClearOfThePointItWasLastComparedWith) {
    EnemyBorn born;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        const std::vector<glm::vec3> points = born.GetPosList(12);
        ASSERT_EQ(points.size(), 12u);
        for (const glm::vec3& p : points) {
            EXPECT_NEAR(glm::length(p), 12.0f, 1e-3f);
            EXPECT_EQ(p.y, 0.0f);
        }
        // The newest point is checked against every earlier one in turn; the last of them
        // is always cleared by the final redraw.
        for (size_t k = 1; k < points.size(); ++k)
            EXPECT_GE(glm::distance(points[k], points[k - 1]), 1.0f) << "point " << k << ", seed " << seed;
    }
}

class StageTotal : public GameFixture {};

TEST_F(StageTotal, CountsSpecialMembersOnlyWithTimingsAndTheBoss) {
    GameDate::Instance().LoadInfor();  // the first launch loads no tables; the next load does
    Stage stage;
    stage.enemyNum = 20;
    stage.specialId = {101, 104};
    stage.specialAppear = {8000, 10000};
    stage.bossId = 1001;
    EXPECT_EQ(FightManager::TotalEnemiesOf(stage), 20 + 9 + 1 + 1);
    stage.specialAppear.clear();
    EXPECT_EQ(FightManager::TotalEnemiesOf(stage), 21) << "no timings: the groups add nothing";
    stage.specialId = {102, 103};
    stage.specialAppear = {1, 1};
    stage.bossId = 0;
    EXPECT_EQ(FightManager::TotalEnemiesOf(stage), 20 + 14 + 1 + 0);
}

TEST(StageNumber, ShownStageNumbersStayWithinTheTable) {
    EXPECT_EQ(FightManager::ShownStageNumber(1, 60), 1);
    EXPECT_EQ(FightManager::ShownStageNumber(61, 60), 60);
    EXPECT_EQ(FightManager::ShownStageNumber(-3, 60), 0);
}

TEST(Reward, RoundsInSinglePrecisionHalfToEvenWithinItsBounds) {
    struct Case {
        int dead, enemies, awards;
        double reward;
    };
    const std::vector<Case> cases = {
        {25, 50, 300, 150},                 // the plain case
        {0, 20, 100, 1},                    // nothing killed still pays one
        {1, 25, 10, 1},                     // 0.4 rounds to 0 and is raised to 1
        {1, 4, 10, 2},                      // 2.5 goes to the even neighbour
        {7, 2, 1, 4},                       // 3.5 too
        {31, 20, 100, 155},                 // deaths of specials and bosses can pay past the stage's gold
        {1000, 1, 2000000000, 1000000000},  // held at a billion
        {3, 0, 100, 1},                     // a stage without enemies pays the least, not infinity
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameOverUI::RewardFor(c.dead, c.enemies, c.awards), c.reward)
            << c.dead << "/" << c.enemies << " x " << c.awards;
    // Single precision: 1/3 x 3 is 1 in floats.
    EXPECT_EQ(GameOverUI::RewardFor(1, 3, 3), 1);
}

TEST(HitPointBar, LevelsFollowTheAverageAndWidthsTheTextLength) {
    struct Case {
        int hp, average, level;
    };
    for (const Case c :
         {Case{3, 3, 0}, Case{1, 3, 0}, Case{4, 3, 1}, Case{5, 3, 1}, Case{6, 3, 2}, Case{7, 3, 2},
          Case{15, 3, 3}, Case{29, 3, 3}, Case{30, 3, 4}, Case{2000000000, 2000000000, 0}})
        EXPECT_EQ(BloodShow::LevelFor(c.hp, c.average), c.level) << c.hp << " against " << c.average;
    BloodShow bar;
    EXPECT_EQ(bar.BackWidthFor(1), 110);
    EXPECT_EQ(bar.BackWidthFor(3), 130);
    EXPECT_EQ(bar.BackWidthFor(4), 140);
    EXPECT_EQ(bar.BackWidthFor(5), 140);
    EXPECT_EQ(bar.BackWidthFor(6), 160);
    EXPECT_EQ(bar.BackWidthFor(9), 160) << "longer texts take the last width";
}

TEST(BulletDamage, TheRootsNameIsTheDamage) {
    EXPECT_EQ(battle::DamageFromName("120"), 120);
    EXPECT_EQ(battle::DamageFromName("7"), 7);
    EXPECT_EQ(battle::DamageFromName("bulletFather3"), 0);
    EXPECT_EQ(battle::DamageFromName(""), 0);
}

TEST(Heading, IsTheAngleFromWorldForwardSignedByTheSideToTheBit) {
    // Walkers turn by this every step; it must give exactly what the signed angle from world
    // forward gives, zero signs and odd inputs included.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 ways[] = {{3, 0, 4},     {-3, 0, 4},      {0, 0, -5},      {-0.0f, 0, 1},     {0, 0, 0},
                              {-0.0f, 0, 0}, {-1e-20f, 0, 0}, {2, 7, -1e-30f}, {1e-3f, 0, -0.0f}, {nan, 0, 1},
                              {inf, 0, 1},   {1, nan, 0},     {-2, 0, inf}};
    for (const glm::vec3& d : ways) {
        const float angle = engine::Mathf::Angle(glm::vec3(0, 0, 1), d);
        const float expected = d.x < 0 ? -angle : angle, heading = battle::HeadingOf(d);
        EXPECT_EQ(std::memcmp(&heading, &expected, sizeof heading), 0) << d.x << "," << d.y << "," << d.z;
    }
}

TEST(FightCameraView, NarrowScreensWidenTheView) {
    EXPECT_FLOAT_EQ(FightCamera::WidenedFieldOfView(60, 1080.0f / 2400.0f), 75.0f);
    EXPECT_FLOAT_EQ(FightCamera::WidenedFieldOfView(60, 1080.0f / 1920.0f), 60.0f);
    EXPECT_FLOAT_EQ(FightCamera::WidenedFieldOfView(60, 0.75f), 60.0f);
}

}  // namespace
