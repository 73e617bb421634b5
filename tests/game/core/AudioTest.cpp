// Sounds by clip number: the two switches, looping players per clip, the one-shot limit and
// the fixed set of players.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/core/AudioManager.h"
#include "game/core/SoundBank.h"
#include "game/core/SoundManager.h"
#include "game/data/KeepString.h"
#include "tests/game/GameFixture.h"

using FrameWork::SoundClip;
using FrameWork::SoundManager;

namespace {

// At 1000 samples a second on one channel, the number of samples is the length in milliseconds:
// 0.5 s gives 500.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds) {
    return engine::AudioClip::Create(name, 1000, 1,
                                     std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f));
}

class AudioTest : public GameFixture {
  protected:
    AudioTest() {
        // Every clip gets a tone of its own, so Sounding can tell clips apart by comparing them.
        for (SoundClip clip : FrameWork::kAllSoundClips)
            SoundBank::Register(clip, Tone(fmt::format("clip{}", FrameWork::ClipNumber(clip)),
                                           clip == SoundClip::EnemyDies ? 0.5f : 1.0f));
        // The record has to be in the store before GameDate::Instance() takes it up on the next
        // line.
        store->SetString(KeepString::keepStr, Date{}.ToJson());
        GameDate::Instance();
        audio = world->CreateGameObject("audio")->AddComponent<AudioManager>();
    }
    // The bank is static and would otherwise carry these tones into other tests.
    ~AudioTest() override { SoundBank::Clear(); }
    SoundManager& sounds() { return *SoundManager::instance(); }
    // The players are components on the manager's own object, so their number shows whether one
    // was added or reused.
    std::vector<engine::AudioSource*> Players() {
        return sounds().gameObject->GetComponents<engine::AudioSource>();
    }
    int Sounding(SoundClip clip) {
        int n = 0;
        // A player counts only while it both holds the clip and is playing; one that is merely
        // idle does not.
        for (auto* p : Players()) n += p->clip == SoundBank::Get(clip) && p->isPlaying();
        return n;
    }
    AudioManager* audio = nullptr;
};

TEST_F(AudioTest, TheNewestLiveManagerAnswersInstance) {
    EXPECT_EQ(AudioManager::Instance.get(), audio);
    world->Destroy(audio->gameObject);
    // The destruction needs this frame to finish before the next manager is made.
    Frames(1);
    auto* next = world->CreateGameObject("audio2")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance.get(), next);
    EXPECT_EQ(next->allMusic.size(), 18u);
}

TEST_F(AudioTest, TheSwitchesGateMusicAndEffects) {
    struct Case {
        int music, se;
        bool bgPlays, clickPlays;
    };
    for (const Case& c : std::vector<Case>{
             {1, 1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {1, 2, true, false}}) {
        audio->StopBgMusci();
        // Without this wait a click from the case before could still sound and be counted; 70
        // frames outlast the one-second clips.
        Frames(70);  // one-shots end
        GameDate::Instance().date.music = c.music;
        GameDate::Instance().date.se = c.se;
        audio->PlayBgMusic();
        audio->ClickButtonMusic();
        // The background music is two clips played together, and each must sound exactly once.
        EXPECT_EQ(Sounding(SoundClip::BgDrums) == 1 && Sounding(SoundClip::BgMelody) == 1, c.bgPlays)
            << c.music << "/" << c.se;
        EXPECT_EQ(Sounding(SoundClip::Click), c.clickPlays ? 1 : 0) << c.music << "/" << c.se;
    }
}

TEST_F(AudioTest, StopBgMusicStopsWhateverTheSwitch) {
    audio->PlayBgMusic();
    // The switch goes off while the music is playing, so a stop that obeyed the switch would leave
    // it running.
    GameDate::Instance().date.music = 0;
    audio->StopBgMusci();
    EXPECT_EQ(Sounding(SoundClip::BgDrums), 0);
    EXPECT_EQ(Sounding(SoundClip::BgMelody), 0);
}

TEST_F(AudioTest, ALoopPlaysOnceOnItsOwnPlayerAndThePlayerIsReused) {
    audio->PlayLoopMusic(SoundClip::MachineGunLoop, 1);
    // The repeated request must not start a second copy; 120 frames, twice the clip's length, then
    // show that it loops.
    audio->PlayLoopMusic(SoundClip::MachineGunLoop, 1);
    Frames(120);
    EXPECT_EQ(Sounding(SoundClip::MachineGunLoop), 1) << "still looping after its length";
    engine::AudioSource* player = sounds().GetClipSource(SoundBank::Get(SoundClip::MachineGunLoop));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->loop);
    audio->StopLoopMusic(SoundClip::MachineGunLoop);
    EXPECT_EQ(Sounding(SoundClip::MachineGunLoop), 0);
    // Stopping also takes the clip off its player. That is what marks the player as free for
    // another sound.
    EXPECT_EQ(sounds().GetClipSource(SoundBank::Get(SoundClip::MachineGunLoop)), nullptr);
    audio->PlayLoopMusic(SoundClip::FlameLoop, 1);
    EXPECT_EQ(sounds().GetClipSource(SoundBank::Get(SoundClip::FlameLoop)), player)
        << "the idle player is taken again";
}

struct BurstCase {
    const char* name;
    std::vector<SoundClip> clips;  // one request each, in one frame
    // Counts only the first clip of the list, the one the limit is tested on.
    int soundingOfFirst;
    int playersDuring;
};

TEST_F(AudioTest, AtMostFiveInstancesOfAOneShotSoundTogether) {
    constexpr SoundClip kHit = SoundClip::BulletHit, kShot = SoundClip::LightningShot;
    // The limit is kept per clip: in the last row five of the six hits and all five shots sound,
    // which makes 10 players. The rows share one world and their player counts never fall, so
    // reordering them could let players left by a larger row disturb a smaller one.
    const std::vector<BurstCase> cases = {
        {"five of one clip", {kHit, kHit, kHit, kHit, kHit}, 5, 5},
        {"a sixth is refused", {kHit, kHit, kHit, kHit, kHit, kHit}, 5, 5},
        {"other clips still play", {kHit, kHit, kHit, kHit, kHit, kHit, kShot, SoundClip::FireHit}, 5, 7},
        {"interleaved", {kHit, kShot, kHit, kShot, kHit, kShot, kHit, kShot, kHit, kShot, kHit}, 5, 10},
    };
    for (const BurstCase& c : cases) {
        for (SoundClip clip : c.clips) audio->PlayNoLoopMusic(clip, 1);
        // No frame has run since the requests, so both the playing and the refusing must happen
        // within the call.
        EXPECT_EQ(Sounding(c.clips.front()), c.soundingOfFirst) << c.name;
        EXPECT_EQ(static_cast<int>(Players().size()), c.playersDuring) << c.name;
        Frames(70);  // every clip has ended
        EXPECT_LE(Players().size(), static_cast<size_t>(SoundManager::kMaxPlayers)) << c.name;
        for (auto* p : Players()) EXPECT_FALSE(p->clip) << c.name << ": every player is free again";
    }
}

TEST_F(AudioTest, WhenEveryPlayerIsBusyTheOldestOneShotGivesWayAndKeepsNoHoldOnIt) {
    // The death sound is shorter than the others; the rest all last a second.
    std::vector<SoundClip> fillers;
    // Takes different clips, one each, so that the limit of five per clip plays no part and only
    // the number of players counts.
    for (SoundClip clip : FrameWork::kAllSoundClips)
        if (clip != SoundClip::EnemyDies && static_cast<int>(fillers.size()) < SoundManager::kMaxPlayers)
            fillers.push_back(clip);
    for (SoundClip clip : fillers) audio->PlayNoLoopMusic(clip, 1);
    Frames(30);
    // Has to be a clip outside the fillers, or a filler still sounding would be counted with it.
    const SoundClip newcomer = SoundClip::LightningHit;
    audio->PlayNoLoopMusic(newcomer, 1);
    EXPECT_EQ(static_cast<int>(Players().size()), SoundManager::kMaxPlayers) << "no player is added";
    EXPECT_EQ(Sounding(fillers.front()), 0) << "the first sound started gave way";
    EXPECT_EQ(Sounding(fillers[1]), 1);
    EXPECT_EQ(Sounding(newcomer), 1);
    // At about 60 frames a second, the fillers started at frame 0 end near 60 and the newcomer,
    // started at 30, near 90. This wait reaches 70, between the two; the next one reaches 110.
    Frames(40);  // past the end of the sound that gave way, not of the newcomer
    EXPECT_EQ(Sounding(newcomer), 1) << "the old sound's end does not cut the newcomer short";
    Frames(40);
    EXPECT_EQ(Sounding(newcomer), 0);
    for (auto* p : Players()) EXPECT_FALSE(p->clip);
}

TEST_F(AudioTest, AFreedPlayerIsReusedForTheNextOneShot) {
    audio->PlayNoLoopMusic(SoundClip::EnemyDies, 1);  // half a second
    // Half a second is about 30 frames, so the player is free again by now.
    Frames(40);
    audio->PlayNoLoopMusic(SoundClip::BulletHit, 1);
    // Still a single player, so the second sound went to the freed one.
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_EQ(Sounding(SoundClip::BulletHit), 1);
}

}  // namespace
