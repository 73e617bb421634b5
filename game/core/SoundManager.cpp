// Looping and one-shot players.
#include "game/core/SoundManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/WorldFwd.h"

namespace FrameWork {

void SoundManager::Awake() {
    // SerialOf hands out references into this vector; reserving up front means that adding entries
    // up to kMaxPlayers moves none of them.
    oneShots_.reserve(kMaxPlayers);
    for (engine::AudioSource* player : gameObject->GetComponents<engine::AudioSource>())
        if (!player->clip) asList.emplace_back(player);
}

void SoundManager::OnDestroy() {
    asList.clear();
    acDictionary.clear();
    oneShots_.clear();
}

void SoundManager::PlayClip(const Clip& ac, float volume, bool loop, SoundCompletedCallBack callBack) {
    // The clip pointer is the key, so one clip has at most one player here. A repeated call while
    // it plays returns at once, and its callback is not kept.
    if (!ac || acDictionary.count(ac)) return;
    engine::AudioSource* player = nullptr;
    while (!player && !asList.empty()) {  // a player destroyed meanwhile is skipped
        player = asList.front().get();
        asList.erase(asList.begin());
    }
    if (!player) player = gameObject->AddComponent<engine::AudioSource>();
    player->clip = ac;
    player->volume = volume;
    player->loop = loop;
    player->Play();
    acDictionary[ac] = player;
    // A looping clip has no end to wait for: it plays until StopClip, and its callback is not
    // stored.
    if (loop) return;
    endWaits[ac] = StartRoutine(WaitClipEnd(ac));
    if (callBack) callBackDictionary[ac].push_back(std::move(callBack));
}

// The clip is taken by value because the routine outlives the call that started it.
engine::Routine SoundManager::WaitClipEnd(Clip ac) {
    co_await engine::Wait(ac->length());
    // Its own handle goes first; otherwise RecycleAudioSource would find it and stop the routine
    // that is running this very code.
    endWaits.erase(ac);
    RecycleAudioSource(ac, false);
}

void SoundManager::StopClip(const Clip& ac) {
    RecycleAudioSource(ac, true);
}

void SoundManager::RecycleAudioSource(const Clip& ac, bool isForceEnd) {
    auto it = acDictionary.find(ac);
    if (it == acDictionary.end()) return;
    // After an early stop the old wait must not survive, or it would cut short a later play of the
    // same clip.
    if (auto wait = endWaits.find(ac); wait != endWaits.end()) {
        StopRoutine(wait->second);
        endWaits.erase(wait);
    }
    if (engine::AudioSource* player = it->second.get()) {
        player->Stop();
        player->loop = false;
        asList.emplace_back(player);
    }
    acDictionary.erase(it);
    auto callbacks = callBackDictionary.find(ac);
    if (callbacks == callBackDictionary.end()) return;
    // Both map entries are gone before a callback runs, so a callback may play the same clip again
    // without being turned away or changing the list being walked.
    std::vector<SoundCompletedCallBack> pending = std::move(callbacks->second);
    callBackDictionary.erase(callbacks);
    if (!isForceEnd)
        for (auto& callback : pending) callback();
}

void SoundManager::play_sound(const Clip& ac, float volum) {
    if (!ac) return;
    std::vector<engine::AudioSource*>& players = players_;  // kept: a shot's sound allocates nothing
    gameObject->GetComponents(players);
    // Counts all players on this object, so a copy started by PlayClip also uses up one of the
    // five.
    long sounding = std::count_if(players.begin(), players.end(),
                                  [&](engine::AudioSource* p) { return p->clip == ac && p->isPlaying(); });
    if (sounding >= kMaxInstancesPerClip) return;
    auto free = std::find_if(players.begin(), players.end(), [](engine::AudioSource* p) { return !p->clip; });
    engine::AudioSource* player = free != players.end() ? *free : nullptr;
    if (!player) {
        if (players.size() < static_cast<size_t>(kMaxPlayers)) {
            player = gameObject->AddComponent<engine::AudioSource>();
        } else {
            player = OldestOneShot();
            if (!player) return;  // every player holds a looping clip
            player->Stop();
        }
    }
    player->clip = ac;
    player->volume = volum;
    player->loop = false;
    player->Play();
    unsigned long long& serial = SerialOf(player);
    // Serials only grow, so a lower one means an earlier start. The reference is used at once, and
    // the routine below gets the number by value.
    serial = nextSerial_++;
    // The wait runs on this persistent object, not on the scene's task runner: a scene change
    // must not leave the player holding its clip for ever.
    StartRoutine(FreePlayerAfter(player, ac->length(), serial));
}

// Finds the player's entry, else reuses that of a destroyed player, else appends one. The
// reference lasts only until the next append, and a reused entry holds its old serial until the
// caller overwrites it.
unsigned long long& SoundManager::SerialOf(engine::AudioSource* player) {
    for (OneShot& shot : oneShots_)
        if (shot.player.get() == player) return shot.serial;
    for (OneShot& shot : oneShots_)
        if (!shot.player) {
            shot.player = player;
            return shot.serial;
        }
    oneShots_.push_back({player, 0});
    return oneShots_.back().serial;
}

engine::AudioSource* SoundManager::OldestOneShot() const {
    const OneShot* oldest = nullptr;
    for (const OneShot& shot : oneShots_) {
        engine::AudioSource* p = shot.player.get();
        if (!p || !p->clip || p->loop || shot.serial == 0) continue;
        if (std::any_of(acDictionary.begin(), acDictionary.end(),
                        [p](const auto& entry) { return entry.second.get() == p; }))
            continue;  // a clip played on a player of its own
        if (!oldest || shot.serial < oldest->serial) oldest = &shot;
    }
    return oldest ? oldest->player.get() : nullptr;
}

// The serial tells whether the voice still plays the sound this wait was started for. If sound 7
// loses its player to sound 20, the wait for 7 wakes, reads 20 and leaves the player alone.
engine::Routine SoundManager::FreePlayerAfter(engine::Ref<engine::AudioSource> player, float seconds,
                                              unsigned long long serial) {
    co_await engine::Wait(seconds);
    engine::AudioSource* p = player.get();
    // A voice taken over by a newer sound belongs to that sound's own wait.
    if (!p || SerialOf(p) != serial) co_return;
    p->Stop();
    // A null clip is what marks a player as free for play_sound.
    p->clip = nullptr;
    SerialOf(p) = 0;
}

engine::AudioSource* SoundManager::GetClipSource(const Clip& audioClip) const {
    // Knows only clips started with PlayClip; a one-shot gives null.
    auto it = acDictionary.find(audioClip);
    return it == acDictionary.end() ? nullptr : it->second.get();
}

}  // namespace FrameWork
