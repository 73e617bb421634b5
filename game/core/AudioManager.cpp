// Sounds by clip number under the two switches of the save record.
#include "game/core/AudioManager.h"

#include "game/core/SoundBank.h"
#include "game/core/SoundManager.h"
#include "game/data/GameDate.h"

// Plays and stops clips by number: ClipAt turns the number into an entry of allMusic, and
// SoundManager does the playing. Starting a loop needs the music switch and a one-shot needs the
// effects switch, while stopping needs neither. A missing clip or sound manager makes a call
// silent.
engine::Ref<AudioManager> AudioManager::Instance;

namespace {
bool MusicOn() {
    return GameDate::Instance().date.music == 1;
}
bool EffectsOn() {
    return GameDate::Instance().date.se == 1;
}
}  // namespace

// A live instance is not replaced. Clips are appended in bank order because the index in allMusic
// is the clip number.
void AudioManager::Awake() {
    if (!Instance) Instance = this;
    if (!allMusic.empty()) return;
    for (int i = 0; i < SoundBank::Count(); ++i)
        allMusic.push_back(SoundBank::Get(static_cast<FrameWork::SoundClip>(i)));
}

// Null for a number outside the list, which the casts from bare integers can produce.
std::shared_ptr<engine::AudioClip> AudioManager::ClipAt(FrameWork::SoundClip clip) const {
    const int id = FrameWork::ClipNumber(clip);
    if (id < 0 || id >= static_cast<int>(allMusic.size())) return nullptr;
    return allMusic[static_cast<size_t>(id)];
}

// The background music is two loops started together, so StopBgMusci has to stop both.
void AudioManager::PlayBgMusic() {
    if (!MusicOn()) return;
    PlayLoopMusic(FrameWork::SoundClip::BgDrums, 1);
    PlayLoopMusic(FrameWork::SoundClip::BgMelody, 1);
}

void AudioManager::StopBgMusci() {
    StopLoopMusic(FrameWork::SoundClip::BgDrums);
    StopLoopMusic(FrameWork::SoundClip::BgMelody);
}

void AudioManager::ClickButtonMusic() {
    PlayNoLoopMusic(FrameWork::SoundClip::Click, 1);
}

void AudioManager::ClickSound() {
    if (AudioManager* audio = Instance.get()) audio->ClickButtonMusic();
}

void AudioManager::PlayLoopMusic(FrameWork::SoundClip id, float volume) {
    if (!MusicOn()) return;
    auto clip = ClipAt(id);
    if (!clip) return;
    if (auto* sound = FrameWork::SoundManager::instance()) sound->PlayClip(clip, volume, true);
}

// Ignores the music switch, so loops can still be stopped after it is turned off.
void AudioManager::StopLoopMusic(FrameWork::SoundClip id) {
    auto clip = ClipAt(id);
    if (!clip) return;
    if (auto* sound = FrameWork::SoundManager::instance()) sound->StopClip(clip);
}

// Goes through every clip number, one-shots included, so no list of loops has to be kept.
void AudioManager::StopAllLoops() {
    for (size_t id = 0; id < allMusic.size(); ++id) StopLoopMusic(static_cast<FrameWork::SoundClip>(id));
}

void AudioManager::PlayNoLoopMusic(FrameWork::SoundClip id, float volume) {
    if (!EffectsOn()) return;
    auto clip = ClipAt(id);
    if (!clip) return;
    if (auto* sound = FrameWork::SoundManager::instance()) sound->play_sound(clip, volume);
}
