// Owns the audio players. Looping clips each get a player of their own, kept for reuse when
// they stop; one-shot clips share the players on this object, with at most five instances of
// one clip sounding at once. The object holds at most kMaxPlayers players: once all are busy a
// new one-shot takes over the one-shot voice that started first, so a noisy battle never makes
// or throws away players.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace FrameWork {

class SoundManager : public Singleton<SoundManager> {
  public:
    static constexpr const char* kObjectName = "SoundManager";
    static constexpr int kMaxInstancesPerClip = 5;
    static constexpr int kMaxPlayers = 16;
    using Clip = std::shared_ptr<engine::AudioClip>;
    using SoundCompletedCallBack = std::function<void()>;

    std::vector<engine::Ref<engine::AudioSource>> asList;  // idle players for looping clips
    std::map<Clip, engine::Ref<engine::AudioSource>> acDictionary;
    std::map<Clip, std::vector<SoundCompletedCallBack>> callBackDictionary;
    std::map<Clip, engine::RoutineHandle> endWaits;

    // Plays a clip on a player of its own; a clip already playing this way is left alone.
    void PlayClip(const Clip& ac, float volume, bool loop, SoundCompletedCallBack callBack = nullptr);
    // Stops a clip started with PlayClip; completion callbacks are dropped, not called.
    void StopClip(const Clip& ac);
    // Plays a one-shot clip on a shared player.
    void play_sound(const Clip& ac, float volum);
    engine::AudioSource* GetClipSource(const Clip& audioClip) const;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SoundManager"; }

  private:
    void RecycleAudioSource(const Clip& ac, bool isForceEnd);
    engine::Routine WaitClipEnd(Clip ac);
    engine::Routine FreePlayerAfter(engine::Ref<engine::AudioSource> player, float seconds,
                                    unsigned long long serial);
    // The one-shot voice started first among those sounding, or null.
    engine::AudioSource* OldestOneShot() const;
    unsigned long long& SerialOf(engine::AudioSource* player);

    struct OneShot {
        engine::Ref<engine::AudioSource> player;
        unsigned long long serial = 0;  // order of the sound it plays, 0 = none
    };
    std::vector<OneShot> oneShots_;
    unsigned long long nextSerial_ = 1;
    std::vector<engine::AudioSource*> players_;  // scratch of play_sound
};

}  // namespace FrameWork
