// The game's sounds (44.1 kHz mono), registered in the SoundBank under the names of
// SoundClips.h, one clip for each name. A clip's length is known at once; its samples are
// synthesized when an audio device first plays it, so a silent run never makes them.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/core/SoundClips.h"

namespace content::kit {

constexpr int kSampleRate = 44100;

// Synthesizes one clip. The same name always gives the same samples.
std::shared_ptr<engine::AudioClip> SynthesizeClip(FrameWork::SoundClip clip);

// The frames of a clip, counted without synthesizing it: SynthesizeClip makes exactly these.
int ClipFrames(FrameWork::SoundClip clip);

// Registers every clip (none synthesized yet); returns how many were registered.
int RegisterSounds();

}  // namespace content::kit
