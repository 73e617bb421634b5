// The game's sounds, synthesized at start-up (44.1 kHz mono) and registered in the SoundBank
// by clip number: 0-2 zombie groans as enemies appear, 3 a zombie dies, 4 a bullet hit,
// 5 and 13 the background drums and melody (equal length, played together), 6 the battle
// horn, 7 a click, 8 the machine-gun loop, 9 a grenade blast, 10 and 11 the lose and win
// jingles, 12 a coin chime, 14 the flamethrower loop, 15 a lightning shot, 16 a fire hit,
// 17 a lightning hit.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content::kit {

constexpr int kSampleRate = 44100;

// The clip numbers the kit makes, in order.
std::vector<int> SoundClipNumbers();

// Synthesizes one clip (null for a number the kit does not make). The same number always
// gives the same samples.
std::shared_ptr<engine::AudioClip> SynthesizeClip(int clip);

// Synthesizes every clip and registers it; returns how many were registered.
int RegisterSounds();

}  // namespace content::kit
