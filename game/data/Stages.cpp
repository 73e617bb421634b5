// Stage lookups by index.
#include "game/data/Stages.h"

#include <algorithm>
#include <string>

const Stage* Stages::StageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(stageArray.size())) return nullptr;
    return &stageArray[static_cast<std::size_t>(index)];
}

const Stage& Stages::ClampedStage(int index) const {
    static const Stage emptyTable{};
    if (stageArray.empty()) return emptyTable;
    const int last = static_cast<int>(stageArray.size()) - 1;
    return stageArray[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

int Stages::ChapterCount() const {
    return static_cast<int>(stageArray.size()) / stagesPerChapter;
}

bool Stages::Check(std::string& error) const {
    for (std::size_t i = 0; i < stageArray.size(); ++i) {
        if (stageArray[i].enemyWave >= 1) continue;
        error = "stageArray[" + std::to_string(i) + "].enemyWave: a stage needs at least one wave, found " +
                std::to_string(stageArray[i].enemyWave);
        return false;
    }
    return true;
}
