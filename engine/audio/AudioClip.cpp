// Audio clip construction.
#include "engine/audio/AudioClip.h"

namespace engine {

// The rate and channel count are stored as given; frames() and length() return 0 where they would
// divide by a value that is not positive.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace engine
