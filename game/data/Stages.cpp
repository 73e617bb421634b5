// Stage lookups by index.
#include "game/data/Stages.h"

#include <algorithm>
#include <string>

#include "game/data/TableRanges.h"

// Answers index questions about the stage table and vets its rows. Lookups and chapter arithmetic
// only read stageArray, so they follow its current size. The checks walk the rows in order and
// report the first problem as text naming row and field; CheckRanges and CheckScenes return that
// text, empty when nothing is wrong, while Check returns a bool and fills its argument.
const Stage* Stages::StageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(stageArray.size())) return nullptr;
    return &stageArray[static_cast<std::size_t>(index)];
}

const Stage& Stages::ClampedStage(int index) const {
    static const Stage emptyTable{};
    // Must come before the clamp: an empty table would make last -1, and std::clamp requires its
    // lower bound not to exceed the upper. The static row keeps the returned reference valid after
    // the call.
    if (stageArray.empty()) return emptyTable;
    const int last = static_cast<int>(stageArray.size()) - 1;
    return stageArray[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

int Stages::ChapterCount() const {
    const int stages = static_cast<int>(stageArray.size());
    // Rounds up so a partial chapter counts: 23 stages give 32 / 10 = 3, and an empty table gives
    // 0.
    return (stages + stagesPerChapter - 1) / stagesPerChapter;
}

int Stages::StagesInChapter(int chapter) const {
    // With 23 stages, chapter 2 has 3 left; chapter 3 gets -7, which the clamp turns into 0.
    const int left = static_cast<int>(stageArray.size()) - chapter * stagesPerChapter;
    return std::clamp(left, 0, stagesPerChapter);
}

namespace {

// A stage is won when every enemy counted in its total is dead: with none counted, no death
// ever comes to end it. (Every special and boss id names a kind: the kind tables check that.)
bool HasSomethingToKill(const Stage& s) {
    if (s.enemyNum > 0 || s.bossId != 0) return true;
    return !s.specialAppear.empty() && !s.specialId.empty();
}

}  // namespace

std::string Stages::CheckRanges(const Stages& table) {
    game::TableRanges ranges("stageArray");
    const int amount = game::kMaxTableAmount;
    const int ms = game::kMaxTableMilliseconds;
    for (size_t i = 0; i < table.stageArray.size(); ++i) {
        const Stage& s = table.stageArray[i];
        ranges.Check(i, "enemyHp", s.enemyHp, 0, amount);
        ranges.Check(i, "enemyNum", s.enemyNum, 0, 100000);
        ranges.Check(i, "enemyWave", s.enemyWave, 1, 10000);
        ranges.Check(i, "minHp", s.minHp, 0, amount);
        // Check deduces a single type from the value and both bounds, so the int limit has to be
        // cast for a float field.
        ranges.Check(i, "enemyAppear", s.enemyAppear, 0.0f, static_cast<float>(ms));
        ranges.Check(i, "flashAppear", s.flashAppear, 0.0f, static_cast<float>(ms));
        ranges.CheckEach(i, "specialAppear", s.specialAppear, 0, ms);
        ranges.CheckEach(i, "specialHp", s.specialHp, 0, amount);
        // Without timings the specials are neither released nor counted; with them, each
        // special needs its timing and its hit points.
        if (!s.specialAppear.empty() &&
            (s.specialAppear.size() != s.specialId.size() || s.specialHp.size() != s.specialId.size()))
            ranges.Fail(i, "specialId", "specialId, specialAppear and specialHp must be of one length");
        ranges.Check(i, "bossAppear", s.bossAppear, 0, ms);
        ranges.Check(i, "bossHp", s.bossHp, 0, amount);
        ranges.Check(i, "awardsSum", s.awardsSum, 0, amount);
        ranges.Check(i, "awardsRate", s.awardsRate, 0.0f, 1000.0f);
        ranges.Check(i, "backGroundNum", s.backGroundNum, 0, 1000);
        if (!HasSomethingToKill(s))
            ranges.Fail(i, "enemyNum", "a stage without enemies, specials or a boss never ends");
    }
    // ranges keeps only its first failure, so the order of the checks decides which one is
    // reported.
    return ranges.error();
}

std::string Stages::CheckScenes(const Stages& table, const std::set<std::string>& battleScenes) {
    for (size_t i = 0; i < table.stageArray.size(); ++i) {
        const std::string& map = table.stageArray[i].stageMap;
        // The match is exact, so an empty stageMap fails too unless the set contains an empty
        // name.
        if (battleScenes.count(map)) continue;
        std::string known;
        for (const std::string& name : battleScenes) known += (known.empty() ? "" : ", ") + name;
        return fmt::format("stageArray[{}].stageMap: \"{}\" is no registered battle scene ({})", i, map,
                           known);
    }
    return {};
}

bool Stages::Check(std::string& error) const {
    for (std::size_t i = 0; i < stageArray.size(); ++i) {
        if (stageArray[i].enemyWave >= 1) continue;
        // error is written only on failure; on success the caller's string keeps its old content.
        error = "stageArray[" + std::to_string(i) + "].enemyWave: a stage needs at least one wave, found " +
                std::to_string(stageArray[i].enemyWave);
        return false;
    }
    return true;
}
