// What the rewarded videos pay. A video stands in for playing, so none pays more than winning
// the battle the player stands before: the gold videos (the shop's, the missing-gold offer's
// and the flying gift's) pay about what winning the stage ahead pays (a win is paid from the
// stage after it). The game-over video is watched after a battle, not instead of one: it
// triples that battle's reward.
#pragma once

#include <string>

class Stages;

namespace VideoRewards {

// Gifts a day the flying gift pays at most; once they are taken it stays away until tomorrow.
inline constexpr int kFlyGiftsPerDay = 5;
// The game-over video pays this many times the battle's reward instead of once.
inline constexpr int kBattleRewardTimes = 3;

// Gold of one gold video for a player whose next stage is `nowLv`: the stage gold of the row
// after it, clamped to the table.
int GoldFor(const Stages& stages, int nowLv);

// The settings key of today's count of flying gifts, given today's date text.
std::string FlyGiftCountKey(const std::string& today);

}  // namespace VideoRewards
