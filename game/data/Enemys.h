// The enemy table: speeds and skills of special enemies (101 to 104), bosses (1001 to 1003)
// and the little spiders a boss summons (1004).
#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class Enemy {
  public:
    int id = 0;
    int enemyType = 0;
    std::vector<int> enemyModel;
    int moveSpeed = 0;              // world units per second
    int skillId = 0;                // 0 none, 1 summon, 2 full-screen effect, 3 shake
    std::vector<int> triggerSkill;  // two shares (percent) of hit points lost before each skill use
    std::vector<int> skillPara;     // summon: [count, hit points in percent of the summoner's]

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &Enemy::id},
                          Field{"enemyType", &Enemy::enemyType},
                          Field{"enemyModel", &Enemy::enemyModel},
                          Field{"moveSpeed", &Enemy::moveSpeed},
                          Field{"skillId", &Enemy::skillId},
                          Field{"triggerSkill", &Enemy::triggerSkill},
                          Field{"skillPara", &Enemy::skillPara}};
    }
};

class Enemys {
  public:
    // The first number outside the game's ranges, as "<array>[row].<field>: ..."; empty if none.
    static std::string CheckRanges(const Enemys& table);
    std::vector<Enemy> enemyArray;

    static constexpr std::string_view assetPath = "Configs/Enemys";
    // Whichever boss summons, the count and strength of the spiders come from this row.
    static constexpr int summonRow = 6;
    static constexpr auto Fields() { return std::tuple{game::Field{"enemyArray", &Enemys::enemyArray}}; }

    // The first row with this id that has a skill; nullptr when none (the caller keeps its own
    // defaults).
    const Enemy* SkilledEnemy(int id) const;
    // The row holding the summon parameters, or nullptr when the table is shorter.
    const Enemy* SummonParameters() const;
};
