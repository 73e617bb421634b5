// Sound output through SDL's default device: SDL's audio thread asks the engine's mixer for
// every block (pausing on focus loss is the mixer's SetPaused). Without a device the game runs silent and
// says so once in the log.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/services/AudioOutput.h"

namespace engine {
class AudioMixer;
}

namespace desktop {

class SdlAudioOutput final : public engine::IAudioOutput {
  public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;

    // Opens the default device (stereo float, 44.1 kHz asked; SDL converts to what the
    // device has) and starts pulling from mixer. False, logged once, when there is none.
    bool Start(engine::AudioMixer& mixer) override;
    void Stop() override;
    bool available() const override { return device_ != 0; }

  private:
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t device_ = 0;
    int sampleRate_ = 44100;
    std::atomic<engine::AudioMixer*> mixer_{nullptr};
    bool warned_ = false;
};

}  // namespace desktop
