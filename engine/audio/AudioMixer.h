// Mixes every playing voice into the output. The main thread starts, stops and adjusts
// voices; an output device thread calls Mix. One mutex guards the voices, held only for the
// short mixing loop, and clips are released on the main thread only (a finished voice keeps
// its clip until the next frame compacts it), so the device thread never frees memory.
//
// Without an attached output (headless runs, or no sound device) the frame loop advances
// playback by the real frame time, so a one-shot stops playing when its clip would end,
// exactly as it would with sound. Only an attached output needs a clip's samples: they are
// made on the main thread when a voice starts while one is attached, or when one attaches.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace engine {

struct AudioClip;
class AudioSource;
class World;

class AudioMixer : public System {
  public:
    explicit AudioMixer(World& world);

    // Fills frames stereo frames (2 floats each) at sampleRate, clamped to -1..1. Safe from
    // any thread.
    void Mix(float* stereoOut, int frames, int sampleRate);

    // An output device that calls Mix attaches itself while it runs; see AudioOutput.h.
    void SetOutputAttached(bool attached);

    // Silences and freezes every voice (focus loss, minimised window).
    void SetPaused(bool paused);
    bool paused() const;

    // Voices, used by AudioSource (owner may be null for a voice nobody controls). Ids are
    // never 0 (0 = nothing started); calls on a finished id do nothing.
    uint32_t StartVoice(AudioSource* owner, std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                        double startSeconds = 0);
    void StopVoice(uint32_t id);
    void SetVoicePaused(uint32_t id, bool paused);
    bool VoicePlaying(uint32_t id) const;  // started, not finished, not paused
    bool VoiceExists(uint32_t id) const;   // playing or paused
    double VoiceTime(uint32_t id) const;   // seconds into the clip
    int voiceCount() const;                // voices not yet finished

    // Headless playback advances here (before behaviours run this frame).
    void EarlyUpdate() override;
    // Copies volume and loop from the sources, stops voices of destroyed sources and drops
    // finished voices.
    void LateUpdate() override;

  private:
    struct Voice {
        uint32_t id = 0;
        Ref<AudioSource> owner;
        bool hasOwner = false;  // ownerless voices play to their end
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        float volume = 1;
        bool loop = false;
        bool paused = false;
        bool finished = false;
    };
    Voice* FindLocked(uint32_t id);
    const Voice* FindLocked(uint32_t id) const;
    static void Advance(Voice& v, double clipFrames);

    World& world_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
    bool outputAttached_ = false;
    bool paused_ = false;
    float masterVolume_ = 1;
};

}  // namespace engine
