// Audio source playback through the world's mixer.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

// Drives one mixer voice at a time, known only by its id, with 0 for none. The id can outlive the
// voice: after a one-shot ends voice_ stays set, and the mixer's lookups simply fail. Stop and the
// queries accept a world without a mixer.
AudioMixer* AudioSource::mixer() const {
    return &world().GetSystem<AudioMixer>();
}

void AudioSource::Play() {
    AudioMixer* m = mixer();
    if (voice_ && m->VoiceExists(voice_)) {
        if (!m->VoicePlaying(voice_)) {  // paused: carry on from there
            m->SetVoicePaused(voice_, false);
            return;
        }
        m->StopVoice(voice_);  // playing: restart
    }
    voice_ = 0;
    if (!clip) return;
    // Mute and volume are applied now, since the mixer's LateUpdate copies them only later and a
    // device may mix before that.
    voice_ = m->StartVoice(this, clip, mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f), loop);
}

void AudioSource::Stop() {
    // Makes repeated stops harmless, as when OnDestroy follows OnDisable.
    if (!voice_) return;
    if (AudioMixer* m = world().FindSystem<AudioMixer>()) m->StopVoice(voice_);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (voice_) mixer()->SetVoicePaused(voice_, true);
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    AudioMixer* m = world().FindSystem<AudioMixer>();
    return m && m->VoicePlaying(voice_);
}

float AudioSource::time() const {
    if (!voice_) return 0;
    AudioMixer* m = world().FindSystem<AudioMixer>();
    return m ? static_cast<float>(m->VoiceTime(voice_)) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
