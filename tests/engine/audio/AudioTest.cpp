// The audio mixer and sources: what Mix writes for known clips (sums, volume, loops,
// one-shot ends, resampling, clamping), headless playback timing and source lifetime.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

class AudioTest : public ::testing::Test {
  protected:
    // Puts each source on a game object of its own and leaves it stopped; the test calls Play when
    // it is ready.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = false) {
        auto* s = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->volume = volume;
        s->loop = loop;
        return s;
    }
    // Left channel of a stereo mix of n frames (the right one checked equal for mono clips).
    std::vector<float> MixLeft(int n, int rate = 48000, bool checkMono = true) {
        // Two interleaved floats per frame, filled with 99 so that a sample Mix fails to overwrite
        // shows up. Mix must write its result, not add to what is there.
        std::vector<float> buffer(2 * n, 99.0f);
        mixer().Mix(buffer.data(), n, rate);
        std::vector<float> left;
        for (int i = 0; i < n; ++i) {
            left.push_back(buffer[2 * i]);
            if (checkMono) {
                EXPECT_FLOAT_EQ(buffer[2 * i], buffer[2 * i + 1]) << "frame " << i;
            }
        }
        return left;
    }
    AudioMixer& mixer() { return world.GetSystem<AudioMixer>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }

    World world;
    // Four different values, so a mixed sample tells which position it came from. The rate equals
    // MixLeft's default, so samples pass through without resampling.
    std::shared_ptr<AudioClip> ramp = AudioClip::Create("ramp", 48000, 1, {0.1f, 0.2f, 0.3f, 0.4f});
};

void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops this helper before the loop could index past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "frame " << i;
}

TEST_F(AudioTest, OneShotPlaysItsSamplesThenSilenceAndStops) {
    AudioSource* s = Source(ramp);
    s->Play();
    // No Tick runs here: mixing past the fourth sample is what ends the voice.
    ExpectSamples(MixLeft(6), {0.1f, 0.2f, 0.3f, 0.4f, 0, 0});
    EXPECT_FALSE(s->isPlaying());
    ExpectSamples(MixLeft(2), {0, 0});
}

TEST_F(AudioTest, LoopWrapsAcrossBuffers) {
    AudioSource* s = Source(ramp, 1, true);
    s->Play();
    ExpectSamples(MixLeft(3), {0.1f, 0.2f, 0.3f});
    // Continues at the fourth sample, where the previous buffer stopped, and wraps twice within
    // one call.
    ExpectSamples(MixLeft(6), {0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f});
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, VoicesSumWithTheirVolumesAndTheOutputIsClamped) {
    Source(ramp, 0.5f)->Play();
    Source(ramp, 1.0f)->Play();
    // The first sample is 0.1 * 0.5 + 0.1 * 1.0 = 0.15. Mixing all four frames also uses up both
    // one-shots, so they add nothing to the loud clips below.
    ExpectSamples(MixLeft(4), {0.15f, 0.3f, 0.45f, 0.6f});

    auto loud = AudioClip::Create("loud", 48000, 1, {0.8f, -0.8f});
    Source(loud)->Play();
    Source(loud)->Play();
    // Two voices at 0.8 sum to 1.6, which is cut to 1.0, and likewise on the negative side.
    ExpectSamples(MixLeft(2), {1.0f, -1.0f});
}

TEST_F(AudioTest, VolumeChangesApplyFromTheEndOfTheFrame) {
    AudioSource* s = Source(ramp, 1, true);
    s->Play();
    s->volume = 0.5f;
    mixer().SetOutputAttached(true);  // keep the frame from moving playback on
    Frames(1);
    ExpectSamples(MixLeft(2), {0.05f, 0.1f});
    s->mute = true;
    Frames(1);
    ExpectSamples(MixLeft(2), {0, 0});
}

TEST_F(AudioTest, ClipAtAnotherRateIsResampledLinearly) {
    Source(AudioClip::Create("half-rate", 24000, 1, {0.0f, 1.0f}))->Play();
    // At half the output rate each step moves half a source sample, so 0.5 lies between 0 and 1.
    // After the last sample the sound slides to silence through another 0.5.
    ExpectSamples(MixLeft(5), {0.0f, 0.5f, 1.0f, 0.5f, 0.0f});
}

TEST_F(AudioTest, StereoClipKeepsItsChannels) {
    Source(AudioClip::Create("stereo", 48000, 2, {0.1f, -0.1f, 0.2f, -0.2f}))->Play();
    std::vector<float> buffer(4);
    mixer().Mix(buffer.data(), 2, 48000);
    ExpectSamples(buffer, {0.1f, -0.1f, 0.2f, -0.2f});
}

TEST_F(AudioTest, PausedMixerIsSilentAndKeepsItsPlace) {
    AudioSource* s = Source(ramp);
    s->Play();
    mixer().SetPaused(true);
    ExpectSamples(MixLeft(2), {0, 0});
    mixer().SetPaused(false);
    // Mixing while paused must not use up samples, so the clip starts from its first one here.
    ExpectSamples(MixLeft(2), {0.1f, 0.2f});
}

TEST_F(AudioTest, HeadlessOneShotEndsWhenItsClipWould) {
    // 22050 samples at 44100 Hz last 0.5 s, or 30 frames. No output is attached, so the ticks
    // themselves move playback on.
    std::vector<float> halfSecond(22050, 0.25f);
    AudioSource* s = Source(AudioClip::Create("blast", 44100, 1, halfSecond));
    EXPECT_FLOAT_EQ(s->clip->length(), 0.5f);
    s->Play();
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29.0 / 60, 1e-4);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(mixer().voiceCount(), 0);
}

TEST_F(AudioTest, HeadlessPlaybackIgnoresTimeScale) {
    // 4410 samples at 44100 Hz are 0.1 s, which is 6 frames; the seventh is slack.
    AudioSource* s = Source(AudioClip::Create("tick", 44100, 1, std::vector<float>(4410)));
    world.time().timeScale = 0;  // a paused game still hears its sounds end
    s->Play();
    Frames(7);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, HeadlessLoopKeepsPlayingAndWraps) {
    AudioSource* s = Source(AudioClip::Create("music", 44100, 1, std::vector<float>(44100 / 2)), 1, true);
    s->Play();
    Frames(45);
    EXPECT_TRUE(s->isPlaying());
    // 45 frames are 0.75 s; taking off one 0.5 s loop leaves 0.25.
    EXPECT_NEAR(s->time(), 0.25, 1e-4);
}

TEST_F(AudioTest, DestroyedOrDeactivatedSourceStopsItsVoice) {
    AudioSource* destroyed = Source(ramp, 1, true);
    AudioSource* deactivated = Source(ramp, 1, true);
    destroyed->Play();
    deactivated->Play();
    mixer().SetOutputAttached(true);
    EXPECT_EQ(mixer().voiceCount(), 2);
    world.Destroy(destroyed->gameObject);
    deactivated->gameObject->SetActive(false);
    // The deactivated source reports that it stopped at once; the voice count is read after a
    // frame.
    EXPECT_FALSE(deactivated->isPlaying());
    Frames(1);
    EXPECT_EQ(mixer().voiceCount(), 0);
    ExpectSamples(MixLeft(2), {0, 0});
}

TEST_F(AudioTest, PauseResumesWherePlaybackStopped) {
    AudioSource* s = Source(ramp);
    s->Play();
    MixLeft(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // This silent frame must not advance the clip, since playback resumes below at the third
    // sample.
    ExpectSamples(MixLeft(1), {0});
    s->Play();
    ExpectSamples(MixLeft(2), {0.3f, 0.4f});
}

TEST_F(AudioTest, PlayWithoutAClipIsSilentAndRestartRewinds) {
    AudioSource* none = Source(nullptr);
    none->Play();
    EXPECT_FALSE(none->isPlaying());

    AudioSource* s = Source(ramp, 1, true);
    s->Play();
    MixLeft(3);
    // Calling Play on a playing source rewinds its voice instead of adding a second, hence 0.1
    // again and a voice count of 1.
    s->Play();
    ExpectSamples(MixLeft(1), {0.1f});
    EXPECT_EQ(mixer().voiceCount(), 1);
}

TEST_F(AudioTest, MixingOnAnotherThreadWhileTheGameStartsAndStopsSounds) {
    AudioSource* s = Source(ramp, 1, true);
    mixer().SetOutputAttached(true);
    std::atomic<bool> done{false};
    // Stands in for an audio device that mixes 256 stereo frames at a time while the main thread
    // starts and stops the source. A failed assertion ends this thread's function, and the join
    // below still works.
    std::thread device([&] {
        std::vector<float> buffer(512);
        while (!done) {
            mixer().Mix(buffer.data(), 256, 44100);
            for (float v : buffer) ASSERT_LE(std::abs(v), 1.0f);
        }
    });
    for (int i = 0; i < 300; ++i) {
        if (i % 2) {
            s->Stop();
        } else {
            s->Play();
        }
        Frames(1);
    }
    // The flag must be set before the join, or the thread would loop forever. The join must come
    // before the world and the flag go out of scope, as the thread uses both.
    done = true;
    device.join();
    SUCCEED();
}

}  // namespace

// A clip whose samples are made on demand: a silent run keeps to its length without them, and
// a device that attaches mid-play gets the playing clips' samples before its first block.
TEST_F(AudioTest, DeferredClipIsMadeOnlyForAnAttachedDevice) {
    std::atomic<int> made{0};
    auto clip = AudioClip::CreateDeferred("later", 48000, 1, 4, [&made] {
        ++made;
        return std::vector<float>{0.1f, 0.2f, 0.3f};  // one short: padded with silence
    });
    // The length comes from the declared 4 frames at 48000 Hz, not from the samples, which have
    // not been made.
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 48000);
    AudioSource* heard = Source(clip, 1, true);
    heard->Play();
    // Three ticks are far longer than this clip, so the loop wraps many times without needing a
    // sample.
    Frames(3);
    EXPECT_TRUE(heard->isPlaying());
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(clip->loaded());

    mixer().SetOutputAttached(true);
    // The samples are made during the attach call, with no tick or mix in between.
    EXPECT_EQ(made, 1);
    // Stop then Play returns to the first sample, because the earlier frames left the loop at some
    // other position.
    heard->Stop();
    heard->Play();
    // The fourth value is the padding, and the fifth shows the loop wrapping at the declared
    // length of 4 instead of the 3 samples supplied.
    ExpectSamples(MixLeft(5), {0.1f, 0.2f, 0.3f, 0.0f, 0.1f});
    EXPECT_EQ(clip->samples().size(), 4u);
    EXPECT_EQ(made, 1);
}
