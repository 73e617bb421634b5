// The sound device. The desktop build implements it with SDL; NullAudioOutput stands in
// where there is no device, and the game then runs silent (playback still advances).
//
// An implementation's Start opens the device, calls mixer.SetOutputAttached(true) and from
// then on calls mixer.Mix from its device thread; Stop closes the device (no Mix call after
// it returns) and detaches. Stop before the world that owns the mixer is destroyed.
#pragma once

namespace engine {

class AudioMixer;

class IAudioOutput {
  public:
    virtual ~IAudioOutput() = default;
    // False when no device could be opened (the game carries on silent).
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
    virtual bool available() const = 0;
};

class NullAudioOutput final : public IAudioOutput {
  public:
    bool Start(AudioMixer&) override { return false; }
    void Stop() override {}
    bool available() const override { return false; }
};

}  // namespace engine
