// The game's sound clips by number. Content fills it (synthesized sounds) before the first
// scene; each scene's AudioManager copies it into its clip list.
#pragma once

#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"

class SoundBank {
  public:
    // Replaces any clip already registered under this number.
    static void Register(int clip, std::shared_ptr<engine::AudioClip> sound);
    // The clip under this number, or null.
    static std::shared_ptr<engine::AudioClip> Get(int clip);
    // One more than the highest number registered (0 when empty).
    static int Count();
    static void Clear();

  private:
    static std::map<int, std::shared_ptr<engine::AudioClip>>& Clips();
};
