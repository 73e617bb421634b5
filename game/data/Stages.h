// The stage table: one row per stage, grouped in chapters of ten. A row's position is the
// stage index kept in the save record (`nowLv`, `maxLv`); players see it as position + 1.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class Stage {
  public:
    int id = 0;
    std::string stageName;
    std::string stageMap;   // battle scene to load
    std::string chapterId;  // chapter map sprite; read from rows 0, 10, 20, ...
    std::string stagePic;   // small picture on the chapter map
    int enemyId = 0;
    int enemyHp = 0;        // hit points shared out among the ordinary enemies
    int enemyNum = 0;       // ordinary enemies; the kill count for victory starts here
    int enemyWave = 0;      // number of waves
    int minHp = 0;          // least hit points of one ordinary enemy
    float enemyAppear = 0;  // pause between waves, milliseconds
    float flashAppear = 0;
    std::vector<int> specialId;      // special groups in release order (kinds/specials.json)
    std::vector<int> specialAppear;  // milliseconds before each, parallel to specialId
    std::vector<int> specialHp;      // hit points of each, parallel to specialId
    int bossId = 0;                  // 0 none, otherwise a boss of kinds/bosses.json
    int bossAppear = 0;              // milliseconds before the boss enters
    int bossHp = 0;
    int awardsSum = 0;  // gold for the stage, paid in proportion to the kills
    float awardsRate = 0;
    std::string stageNameEng;
    int backGroundNum = 0;   // main-menu backdrop while this is the highest stage reached
    std::string bornEffect;  // spawn effect under "little/"

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &Stage::id},
                          Field{"stageName", &Stage::stageName},
                          Field{"stageMap", &Stage::stageMap},
                          Field{"chapterId", &Stage::chapterId},
                          Field{"stagePic", &Stage::stagePic},
                          Field{"enemyId", &Stage::enemyId},
                          Field{"enemyHp", &Stage::enemyHp},
                          Field{"enemyNum", &Stage::enemyNum},
                          Field{"enemyWave", &Stage::enemyWave},
                          Field{"minHp", &Stage::minHp},
                          Field{"enemyAppear", &Stage::enemyAppear},
                          Field{"flashAppear", &Stage::flashAppear},
                          Field{"specialId", &Stage::specialId},
                          Field{"specialAppear", &Stage::specialAppear},
                          Field{"specialHp", &Stage::specialHp},
                          Field{"bossId", &Stage::bossId},
                          Field{"bossAppear", &Stage::bossAppear},
                          Field{"bossHp", &Stage::bossHp},
                          Field{"awardsSum", &Stage::awardsSum},
                          Field{"awardsRate", &Stage::awardsRate},
                          Field{"stageNameEng", &Stage::stageNameEng},
                          Field{"backGroundNum", &Stage::backGroundNum},
                          Field{"bornEffect", &Stage::bornEffect}};
    }
};

class Stages {
  public:
    // The first number outside the game's ranges, as "<array>[row].<field>: ..."; empty if none.
    static std::string CheckRanges(const Stages& table);
    // The first row whose stageMap is none of the battle scenes the game has; empty if none.
    static std::string CheckScenes(const Stages& table, const std::set<std::string>& battleScenes);
    std::vector<Stage> stageArray;

    static constexpr std::string_view assetPath = "Configs/Stages";
    static constexpr int stagesPerChapter = 10;
    static constexpr auto Fields() { return std::tuple{game::Field{"stageArray", &Stages::stageArray}}; }

    // The stage at an index, or nullptr when there is no such row.
    const Stage* StageAt(int index) const;
    // The stage at `index` clamped to the table, as the battle picks its stage: past the end
    // gives the last stage, below 0 the first. An empty table yields a default row.
    const Stage& ClampedStage(int index) const;
    // Chapters of ten stages; the last one holds what is left over.
    int ChapterCount() const;
    // How many stages chapter `chapter` (0-based) holds: ten, fewer in a short last chapter.
    int StagesInChapter(int chapter) const;
    // Every stage shares its enemies out over at least one wave; false with the row named otherwise.
    bool Check(std::string& error) const;
};
