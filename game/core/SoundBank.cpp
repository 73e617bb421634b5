// The registry of sound clips by name.
#include "game/core/SoundBank.h"

// The map is built on the first call, so a clip can be registered however early a caller runs, and
// the other methods all reach the same map through here.
std::map<int, std::shared_ptr<engine::AudioClip>>& SoundBank::Clips() {
    static std::map<int, std::shared_ptr<engine::AudioClip>> clips;
    return clips;
}

void SoundBank::Register(FrameWork::SoundClip clip, std::shared_ptr<engine::AudioClip> sound) {
    if (FrameWork::ClipNumber(clip) < 0) return;
    Clips()[FrameWork::ClipNumber(clip)] = std::move(sound);
}

std::shared_ptr<engine::AudioClip> SoundBank::Get(FrameWork::SoundClip clip) {
    auto it = Clips().find(FrameWork::ClipNumber(clip));
    return it == Clips().end() ? nullptr : it->second;
}

int SoundBank::Count() {
    // Keys are sorted, so the last is the highest, and gaps count: clips 0 and 5 alone give 6.
    return Clips().empty() ? 0 : Clips().rbegin()->first + 1;
}

void SoundBank::Clear() {
    Clips().clear();
}
