// The registry of sound clips by number.
#include "game/core/SoundBank.h"

// Built on the first call, so clips can be registered during start-up.
std::map<int, std::shared_ptr<engine::AudioClip>>& SoundBank::Clips() {
    static std::map<int, std::shared_ptr<engine::AudioClip>> clips;
    return clips;
}

void SoundBank::Register(int clip, std::shared_ptr<engine::AudioClip> sound) {
    if (clip < 0) return;
    Clips()[clip] = std::move(sound);
}

std::shared_ptr<engine::AudioClip> SoundBank::Get(int clip) {
    auto it = Clips().find(clip);
    return it == Clips().end() ? nullptr : it->second;
}

int SoundBank::Count() {
    // The map is sorted by number, so its last key is the highest: clips 0 and 7 alone give 8, and
    // Get returns null for the gap.
    return Clips().empty() ? 0 : Clips().rbegin()->first + 1;
}

void SoundBank::Clear() {
    Clips().clear();
}
