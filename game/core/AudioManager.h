// The game's sound entry: operations by clip number, gated by the music and sound-effect
// switches of the save record. Each scene that makes a sound holds one; the newest live one
// answers AudioManager::Instance. The clips are named in SoundClips.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/SoundClips.h"

class AudioManager : public engine::Component {
  public:
    // The live instance; a destroyed one reads as none, so the next scene's takes over.
    static engine::Ref<AudioManager> Instance;

    // Clips by number; filled from the SoundBank when the scene leaves it empty.
    std::vector<std::shared_ptr<engine::AudioClip>> allMusic;

    void PlayBgMusic();
    void StopBgMusci();
    void ClickButtonMusic();
    // The button click on the live instance; silent when the scene has no audio manager.
    static void ClickSound();
    void PlayLoopMusic(FrameWork::SoundClip clip, float volume);
    void StopLoopMusic(FrameWork::SoundClip clip);
    void PlayNoLoopMusic(FrameWork::SoundClip clip, float volume);
    // Every looping clip: the menu's music and the battle's gun loops, which all play under
    // the music switch.
    void StopAllLoops();
    // By bare number, for callers not yet moved to the names.
    void PlayLoopMusic(int id, float volume) { PlayLoopMusic(static_cast<FrameWork::SoundClip>(id), volume); }
    void StopLoopMusic(int id) { StopLoopMusic(static_cast<FrameWork::SoundClip>(id)); }
    void PlayNoLoopMusic(int id, float volume) {
        PlayNoLoopMusic(static_cast<FrameWork::SoundClip>(id), volume);
    }

    void Awake() override;
    std::string TypeName() const override { return "AudioManager"; }

  private:
    std::shared_ptr<engine::AudioClip> ClipAt(FrameWork::SoundClip clip) const;
};
