// Voice bookkeeping and mixing.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

// Keeps a list of voices, each with its own position in clip frames, and moves them by one of two
// clocks: Mix steps them per output frame, while EarlyUpdate uses unscaled frame time when no
// output is attached. Both then call Advance, which wraps or finishes the voice. Finished voices
// stay in the list, hidden from lookups by id, until LateUpdate erases them.
AudioMixer::AudioMixer(World& world) : world_(world) {
    voices_.reserve(32);
}

// The caller must already hold mutex_, and must not keep the pointer after unlocking, since a push
// or an erase can move the voices.
AudioMixer::Voice* AudioMixer::FindLocked(uint32_t id) {
    for (Voice& v : voices_)
        if (v.id == id && !v.finished) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindLocked(uint32_t id) const {
    return const_cast<AudioMixer*>(this)->FindLocked(id);
}

void AudioMixer::SetOutputAttached(bool attached) {
    if (attached) {
        // The device plays what is already playing from its next block: those clips need
        // their samples first (made here, not on the device's thread).
        std::vector<std::shared_ptr<const AudioClip>> playing;
        {
            std::lock_guard lock(mutex_);
            for (const Voice& v : voices_) playing.push_back(v.clip);
        }
        // Runs with the mutex free, so a slow maker cannot hold up Mix; the copied pointers keep
        // the clips alive meanwhile.
        for (const auto& clip : playing) clip->samples();
    }
    std::lock_guard lock(mutex_);
    outputAttached_ = attached;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

uint32_t AudioMixer::StartVoice(AudioSource* owner, std::shared_ptr<const AudioClip> clip, float volume,
                                bool loop, double startSeconds) {
    // Refusing empty clips also keeps Advance from taking fmod by zero and Mix from indexing an
    // empty buffer.
    if (!clip || clip->frames() == 0 || clip->channels <= 0) return 0;
    Voice v;
    v.owner = Ref<AudioSource>(owner);
    v.hasOwner = owner != nullptr;
    v.position = std::max(0.0, startSeconds * clip->sampleRate);
    // v.loop is still false here, so a start at or past the end yields 0 even for a looping
    // request.
    Advance(v, clip->frames());
    if (v.finished) return 0;
    bool heard = false;
    {
        std::lock_guard lock(mutex_);
        heard = outputAttached_;
    }
    // Only a device that plays the clip needs its samples; a silent run keeps to the length.
    if (heard) clip->samples();
    v.clip = std::move(clip);
    v.volume = volume;
    v.loop = loop;
    std::lock_guard lock(mutex_);
    v.id = nextId_++;
    // Skips 0 when the counter wraps, as 0 means no voice.
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::StopVoice(uint32_t id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(id)) v->finished = true;
}

void AudioMixer::SetVoicePaused(uint32_t id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(id)) v->paused = paused;
}

bool AudioMixer::VoicePlaying(uint32_t id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = FindLocked(id);
    return v && !v->paused;
}

bool AudioMixer::VoiceExists(uint32_t id) const {
    std::lock_guard lock(mutex_);
    return FindLocked(id) != nullptr;
}

double AudioMixer::VoiceTime(uint32_t id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = FindLocked(id);
    return v ? v->position / v->clip->sampleRate : 0.0;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

// Moves a voice on after it has been read up to its position: wraps a loop, ends a one-shot.
void AudioMixer::Advance(Voice& v, double clipFrames) {
    // Frame times summed in the headless loop fall a hair short of round lengths.
    constexpr double kFrameEpsilon = 1e-6;
    // With 100 frames, a position of 99.9999995 already counts as the end.
    if (v.position + kFrameEpsilon < clipFrames) return;
    // A loop keeps its overshoot: 100.25 in a 100-frame clip becomes 0.25, so the rhythm does not
    // drift.
    if (v.loop)
        v.position = std::fmod(v.position, clipFrames);
    else
        v.finished = true;
}

void AudioMixer::Mix(float* stereoOut, int frames, int sampleRate) {
    if (!stereoOut || frames <= 0) return;
    std::fill(stereoOut, stereoOut + 2 * frames, 0.0f);
    if (sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (Voice& v : voices_) {
        // A clip without samples is skipped, because samples() below would otherwise run its maker
        // on this thread with the mutex held.
        if (v.finished || v.paused || !v.clip->loaded()) continue;
        const AudioClip& clip = *v.clip;
        const int channels = clip.channels;
        const int clipFrames = clip.frames();
        const float* s = clip.samples().data();
        // Clip frames per output frame: a 22050 Hz clip in a 44100 Hz output steps by 0.5, so
        // every second output frame falls between two clip frames.
        const double step = static_cast<double>(clip.sampleRate) / sampleRate;
        const float gain = v.volume * masterVolume_;
        for (int i = 0; i < frames && !v.finished; ++i) {
            // Linear interpolation between neighbouring frames; the frame after the last is
            // the first again for a loop, silence for a one-shot.
            int f0 = static_cast<int>(v.position);
            float frac = static_cast<float>(v.position - f0);
            int f1 = f0 + 1;
            bool f1Valid = f1 < clipFrames || v.loop;
            // Keeps the index in range for a one-shot too, where f1Valid discards the value.
            if (f1 >= clipFrames) f1 = 0;
            float l0 = s[f0 * channels], l1 = f1Valid ? s[f1 * channels] : 0.0f;
            float r0 = channels > 1 ? s[f0 * channels + 1] : l0;
            float r1 = channels > 1 ? (f1Valid ? s[f1 * channels + 1] : 0.0f) : l1;
            // With l0 0.2, l1 0.6, frac 0.25 and gain 0.5 this adds 0.5 * 0.3 = 0.15.
            stereoOut[2 * i] += gain * (l0 + (l1 - l0) * frac);
            stereoOut[2 * i + 1] += gain * (r0 + (r1 - r0) * frac);
            v.position += step;
            Advance(v, clipFrames);
        }
    }
    // Clamped once after all voices are summed, so two voices at 0.8 give 1.0.
    for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = std::clamp(stereoOut[i], -1.0f, 1.0f);
}

void AudioMixer::EarlyUpdate() {
    std::lock_guard lock(mutex_);
    // With an output attached Mix moves the positions, and moving them here as well would run
    // playback too fast.
    if (outputAttached_ || paused_) return;
    const double dt = std::max(0.0, world_.time().unscaledDeltaTime);
    for (Voice& v : voices_) {
        if (v.finished || v.paused) continue;
        v.position += dt * v.clip->sampleRate;
        Advance(v, v.clip->frames());
    }
}

void AudioMixer::LateUpdate() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.finished) continue;
        // hasOwner tells a voice started without an owner from one whose Ref now gives null; only
        // the latter is stopped.
        if (!v.hasOwner) continue;
        AudioSource* owner = v.owner.get();
        if (!owner || owner->destroying()) {
            v.finished = true;
            continue;
        }
        // A muted voice keeps advancing at zero volume, so unmuting is heard from the current
        // position, not from where mute began.
        v.volume = owner->mute ? 0.0f : std::clamp(owner->volume, 0.0f, 1.0f);
        v.loop = owner->loop;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

}  // namespace engine
