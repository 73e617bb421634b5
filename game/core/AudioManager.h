// The game's sound entry: operations by clip number, gated by the music and sound-effect
// switches of the save record. Each scene that makes a sound holds one; the newest live one
// answers AudioManager::Instance.
//
// Clip numbers: 0-2 enemy appears, 3 enemy dies, 4 bullet hit, 5 and 13 background music,
// 6 battle starts, 7 button click, 8 gun firing loop, 9 grenade blast, 10 battle lost,
// 11 battle won, 14 flame thrower loop, 15 a shot, 16 fire hit, 17 lightning hit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class AudioManager : public engine::Component {
  public:
    static constexpr int kBgMusicA = 5;
    static constexpr int kBgMusicB = 13;
    static constexpr int kClick = 7;

    // The live instance; a destroyed one reads as none, so the next scene's takes over.
    static engine::Ref<AudioManager> Instance;

    // Clips by number; filled from the SoundBank when the scene leaves it empty.
    std::vector<std::shared_ptr<engine::AudioClip>> allMusic;

    void PlayBgMusic();
    void StopBgMusci();
    void ClickButtonMusic();
    // The button click on the live instance; silent when the scene has no audio manager.
    static void ClickSound();
    void PlayLoopMusic(int id, float volume);
    void StopLoopMusic(int id);
    // Every looping clip: the menu's music and the battle's gun loops, which all play under
    // the music switch.
    void StopAllLoops();
    void PlayNoLoopMusic(int id, float volume);

    void Awake() override;
    std::string TypeName() const override { return "AudioManager"; }

  private:
    std::shared_ptr<engine::AudioClip> ClipAt(int id) const;
};
