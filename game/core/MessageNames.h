// Every message the bus carries, under the game's own spelling: senders post these and
// handlers compare against them, so both ends always agree.
#pragma once

#include "game/core/MessageName.h"

namespace FrameWork::msg {

// Battle.
inline constexpr MessageName beingAttack{"beingAttack"};            // the gunner is hit
inline constexpr MessageName enemyDead{"enemyDead"};                // one enemy died
inline constexpr MessageName enemyAllDead{"enemyAllDead"};          // the screen is cleared at once
inline constexpr MessageName gameFailed{"gameFailed"};              // an enemy reached the gunner
inline constexpr MessageName heroGameOverAnim{"heroGameOverAnim"};  // the battle is over: end poses
inline constexpr MessageName playStop{"playStop"};                  // the tutorial holds the gunner
inline constexpr MessageName gunChangeType{"gunChangeType"};        // Sys::attackType changed
inline constexpr MessageName totalEnemyAdd{"totalEnemyAdd"};        // m_site more enemies to kill
inline constexpr MessageName screenGreen{"screenGreen"};            // a boss attack: the green screen
inline constexpr MessageName friendShake{"friendShake"};            // a boss attack: the ground shakes
inline constexpr MessageName lighting{"lighting"};                  // a lightning strike at m_pos

// Rewards flying to the header (from m_pos), and their arrival.
inline constexpr MessageName CoinFlyEffect{"CoinFlyEffect"};
inline constexpr MessageName CoinFlyEffectBig{"CoinFlyEffectBig"};
inline constexpr MessageName HandboomEffect{"HandboomEffect"};
inline constexpr MessageName FightEffect{"FightEffect"};
inline constexpr MessageName CollectCoin{"CollectCoin"};
inline constexpr MessageName CollectHandBoom{"CollectHandBoom"};
inline constexpr MessageName CollectFight{"CollectFight"};

// The header and popups.
inline constexpr MessageName headInforRead{"headInforRead"};  // gold, grenades or gems changed
inline constexpr MessageName scoreChange{"scoreChange"};
inline constexpr MessageName InforShow{"InforShow"};  // show Sys::showInforStr in a popup
inline constexpr MessageName ChangeLanguage{"ChangeLanguage"};
inline constexpr MessageName shopOpen{"shopOpen"};
inline constexpr MessageName shopCanOpen{"shopCanOpen"};
inline constexpr MessageName shopNotOpen{"shopNotOpen"};

// The merge board and the partner screen.
inline constexpr MessageName gridButtonDown{"gridButtonDown"};
inline constexpr MessageName gridButtonUp{"gridButtonUp"};
inline constexpr MessageName GridBeginSort{"GridBeginSort"};
inline constexpr MessageName friendPanelOpen{"friendPanelOpen"};
inline constexpr MessageName teacherSixOver{"teacherSixOver"};  // the board's tutorial step is done
inline constexpr MessageName modelHeroChange{"modelHeroChange"};
inline constexpr MessageName modelFriendChange{"modelFriendChange"};
inline constexpr MessageName BeginShowModel{"BeginShowModel"};
inline constexpr MessageName EndShowModel{"EndShowModel"};
inline constexpr MessageName BeginShowFriendModel{"BeginShowFriendModel"};
inline constexpr MessageName EndShowFriendModel{"EndShowFriendModel"};

// Rewarded videos watched to the end, one per placement.
inline constexpr MessageName adSuccessPlay{"adSuccessPlay"};
inline constexpr MessageName FriendUIAD{"FriendUIAD"};
inline constexpr MessageName GameOverUIAD{"GameOverUIAD"};
inline constexpr MessageName SignAD{"SignAD"};
inline constexpr MessageName UpThreeLvAD{"UpThreeLvAD"};
inline constexpr MessageName FlyGiftGive{"FlyGiftGive"};
inline constexpr MessageName GiveMoreThing{"GiveMoreThing"};

}  // namespace FrameWork::msg
