// Plays a clip on its object. Play starts a voice in the world's AudioMixer; volume and loop
// may be changed while it plays (applied at the end of the frame). Disabling or destroying
// the source stops its voice.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip;
class AudioMixer;

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    // Starts the clip from the beginning (or from where Pause left it); no clip, no sound.
    void Play();
    void Stop();
    void Pause();
    bool isPlaying() const;
    // Seconds into the clip; 0 when stopped or finished.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AudioSource"; }

  private:
    AudioMixer* mixer() const;
    uint32_t voice_ = 0;
};

}  // namespace engine
