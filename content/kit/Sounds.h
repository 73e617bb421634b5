// The game's sounds, synthesized at start-up (44.1 kHz mono) and registered in the SoundBank
// under the names of SoundClips.h: one clip for each name.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/core/SoundClips.h"

namespace content::kit {

constexpr int kSampleRate = 44100;

// Synthesizes one clip. The same name always gives the same samples.
std::shared_ptr<engine::AudioClip> SynthesizeClip(FrameWork::SoundClip clip);

// Synthesizes every clip and registers it; returns how many were registered.
int RegisterSounds();

}  // namespace content::kit
