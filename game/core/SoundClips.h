// Every sound the game plays, by its number in the SoundBank. The sound kit makes one clip
// per name and the players ask for them by name, so a clip nobody makes is a compile error
// rather than a silent gap.
#pragma once

#include <array>

namespace FrameWork {

enum class SoundClip : int {
    EnemyAppearLow = 0,  // three groans, one picked at random as an enemy appears
    EnemyAppearMid = 1,
    EnemyAppearHigh = 2,
    EnemyDies = 3,
    BulletHit = 4,
    BgDrums = 5,  // the background music: drums and melody, equal length, played together
    BattleStart = 6,
    Click = 7,
    MachineGunLoop = 8,
    GrenadeBlast = 9,
    BattleLost = 10,
    BattleWon = 11,
    Coin = 12,
    BgMelody = 13,
    FlameLoop = 14,
    LightningShot = 15,
    FireHit = 16,
    LightningHit = 17,
};

// Every clip, in number order.
inline constexpr std::array kAllSoundClips{
    SoundClip::EnemyAppearLow, SoundClip::EnemyAppearMid, SoundClip::EnemyAppearHigh,
    SoundClip::EnemyDies,      SoundClip::BulletHit,      SoundClip::BgDrums,
    SoundClip::BattleStart,    SoundClip::Click,          SoundClip::MachineGunLoop,
    SoundClip::GrenadeBlast,   SoundClip::BattleLost,     SoundClip::BattleWon,
    SoundClip::Coin,           SoundClip::BgMelody,       SoundClip::FlameLoop,
    SoundClip::LightningShot,  SoundClip::FireHit,        SoundClip::LightningHit,
};

// The three groans an appearing enemy picks from.
inline constexpr std::array kEnemyAppearClips{SoundClip::EnemyAppearLow, SoundClip::EnemyAppearMid,
                                              SoundClip::EnemyAppearHigh};

constexpr int ClipNumber(SoundClip clip) {
    return static_cast<int>(clip);
}

}  // namespace FrameWork
