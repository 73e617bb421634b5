// The hero table: one row per hero level. A row's position in `heroArray` is the hero level
// (0-based) stored on the board and in the save record; players see it as position + 1.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/AttackKinds.h"
#include "game/data/RecordJson.h"

class Hero {
  public:
    int id = 0;
    std::string roleName;
    int level = 0;
    int attack = 0;     // damage of one bullet
    int bulletNum = 0;  // bullets per shot
    int coolDown = 0;   // milliseconds between shots
    int purchaseLevel = 0;
    double price = 0;    // base purchase price, also the refund for a sold tile
    std::string model;   // template under "HeroModel/"
    std::string avatar;  // portrait under "Heros/"
    int attackType = 0;  // a gun of kinds/guns.json, 0 for none

    // Damage a second against the zombie in front, rounded: every sub-bullet of a shot reaches
    // it, so this is what rises with each level even where a new gun fires fewer, slower
    // bullets. 0 for a row that never fires.
    int DamagePerSecond() const;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &Hero::id},
                          Field{"roleName", &Hero::roleName},
                          Field{"level", &Hero::level},
                          Field{"attack", &Hero::attack},
                          Field{"bulletNum", &Hero::bulletNum},
                          Field{"coolDown", &Hero::coolDown},
                          Field{"purchaseLevel", &Hero::purchaseLevel},
                          Field{"price", &Hero::price},
                          Field{"model", &Hero::model},
                          Field{"avatar", &Hero::avatar},
                          Field{"attackType", &Hero::attackType}};
    }
};

class HeroManager {
  public:
    // The first number outside the game's ranges, as "<array>[row].<field>: ..."; empty if none.
    static std::string CheckRanges(const HeroManager& table);
    std::vector<Hero> heroArray;

    static constexpr std::string_view assetPath = "Configs/Hero";
    static constexpr auto Fields() { return std::tuple{game::Field{"heroArray", &HeroManager::heroArray}}; }

    // The hero of a level, or nullptr when the level has no row.
    const Hero* HeroAt(int level) const;
    // The highest reachable level (rows − 1); two heroes of this level do not merge. −1 when empty.
    int MaxLevel() const;
};
