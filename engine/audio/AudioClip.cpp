// Audio clip construction and samples made on demand.
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

// Fixes a clip's frame count at construction, while samples() fills a deferred clip's buffer under
// a once flag. Create uses up that flag itself, so both kinds of clip are read the same way.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->frames_ = channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    clip->samples_ = std::move(samples);
    // Spends the once flag, so a later samples() returns this buffer as given instead of running
    // the resize there.
    std::call_once(clip->once_, [] {});
    clip->loaded_.store(true, std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int sampleRate, int channels,
                                                     int frames, Maker make) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->frames_ = std::max(0, frames);
    clip->make_ = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    // Concurrent first callers wait until one has filled the buffer. If the maker throws, the flag
    // stays unset and the next call tries again.
    std::call_once(once_, [this] {
        if (make_) samples_ = make_();
        samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(std::max(channels, 0)), 0.0f);
        loaded_.store(true, std::memory_order_release);
    });
    return samples_;
}

}  // namespace engine
