// A sound as float samples (interleaved when stereo), shared by the sources that play it. A
// clip's length is fixed when it is made; its samples may be made later, the first time an
// audio device needs them, so a silent run (headless, or no sound card) never makes them and
// plays to exactly the same timings.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    using Maker = std::function<std::vector<float>()>;

    std::string name;
    int sampleRate = 44100;
    int channels = 1;

    int frames() const { return frames_; }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate) : 0;
    }
    // The samples (-1..1, frames() * channels of them), made on the first call; safe from any
    // thread. A maker that gives another count is cut or padded with silence to the length.
    const std::vector<float>& samples() const;
    // Whether the samples exist yet (an audio thread reads only a clip that has them).
    bool loaded() const { return loaded_.load(std::memory_order_acquire); }

    // A clip of samples at hand.
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples);
    // A clip of the given length whose samples make() makes when first needed.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int sampleRate, int channels,
                                                     int frames, Maker make);

  private:
    int frames_ = 0;
    Maker make_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> loaded_{false};
    mutable std::vector<float> samples_;
};

}  // namespace engine
