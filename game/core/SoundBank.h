// The game's sound clips by name (SoundClips.h). Content fills it (synthesized sounds) before the first
// scene; each scene's AudioManager copies it into its clip list.
#pragma once

#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/core/SoundClips.h"

class SoundBank {
  public:
    // Replaces any clip already registered under this name.
    static void Register(FrameWork::SoundClip clip, std::shared_ptr<engine::AudioClip> sound);
    // The clip under this name, or null.
    static std::shared_ptr<engine::AudioClip> Get(FrameWork::SoundClip clip);
    // One more than the highest number registered (0 when empty).
    static int Count();
    static void Clear();

  private:
    static std::map<int, std::shared_ptr<engine::AudioClip>>& Clips();
};
