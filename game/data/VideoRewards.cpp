// Rewarded videos sized by the stage table.
#include "game/data/VideoRewards.h"

#include <algorithm>

#include "game/data/KeepString.h"
#include "game/data/Stages.h"

namespace VideoRewards {

int GoldFor(const Stages& stages, int nowLv) {
    if (stages.stageArray.empty()) return 1;
    return std::max(1, stages.ClampedStage(nowLv + 1).awardsSum);
}

std::string FlyGiftCountKey(const std::string& today) {
    return today + KeepString::flyGiftStr;
}

}  // namespace VideoRewards
