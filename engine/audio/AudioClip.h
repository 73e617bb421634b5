// A sound held in memory as float samples (interleaved when stereo), shared by the sources
// that play it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // -1..1, interleaved

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0;
    }

    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples);
};

}  // namespace engine
