// SDL audio device feeding from the engine's mixer.
#include "platform/desktop/SdlAudioOutput.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace desktop {

SdlAudioOutput::~SdlAudioOutput() {
    Stop();
}

bool SdlAudioOutput::Start(engine::AudioMixer& mixer) {
    Stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!warned_) engine::Log::Warn("no sound: {}; the game runs silent", SDL_GetError());
        warned_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // ~23 ms: low enough for shots, safe on a busy software renderer
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    mixer_.store(&mixer);
    // No allowed changes: SDL converts our stereo float stream to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        mixer_.store(nullptr);
        if (!warned_) engine::Log::Warn("no sound device ({}); the game runs silent", SDL_GetError());
        warned_ = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sampleRate_ = have.freq;
    engine::Log::Info("sound: {} Hz stereo through {}", sampleRate_, SDL_GetCurrentAudioDriver());
    mixer.SetOutputAttached(true);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    if (engine::AudioMixer* mixer = mixer_.exchange(nullptr)) mixer->SetOutputAttached(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* userdata, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = length / static_cast<int>(2 * sizeof(float));
    engine::AudioMixer* mixer = self->mixer_.load();
    if (!mixer) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    mixer->Mix(out, frames, self->sampleRate_);
}

}  // namespace desktop
