// Sound synthesis: a few oscillators, noise through one-pole filters and envelopes, mixed
// into short punchy clips. Loops are built to a whole number of beats (or cross-faded into
// their own start) so they repeat without a click.
#include "content/kit/Sounds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/SoundBank.h"

namespace content::kit {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kRate = float(kSampleRate);

using Samples = std::vector<float>;
using FrameWork::SoundClip;

// A small deterministic noise source, so every start-up makes the same sounds.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
  public:
    explicit LowPass(float cutoff) { Set(cutoff); }
    void Set(float cutoff) { a_ = 1.0f - std::exp(-kTau * cutoff / kRate); }
    float operator()(float x) { return y_ += a_ * (x - y_); }

  private:
    float a_ = 1, y_ = 0;
};

// The frames of a clip so many seconds long; every clip's length is counted this way, so it is
// known without making the clip.
size_t FramesOf(float seconds) {
    return size_t(seconds * kRate);
}

Samples Silence(float seconds) {
    return Samples(FramesOf(seconds), 0.0f);
}

float Square(float phase) {
    return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
}
float Triangle(float phase) {
    float f = phase - std::floor(phase);
    return 4.0f * std::abs(f - 0.5f) - 1.0f;
}
float Saw(float phase) {
    return 2.0f * (phase - std::floor(phase)) - 1.0f;
}

// Exponential decay envelope with a short attack (avoids clicks at the start).
float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    return a * std::exp(-t / decay);
}

void AddAt(Samples& out, const Samples& in, size_t at, float gain = 1.0f) {
    for (size_t i = 0; i < in.size() && at + i < out.size(); ++i) out[at + i] += in[i] * gain;
}

// Soft limiter so layered sounds never clip harshly.
void Finish(Samples& s, float gain = 1.0f) {
    for (float& x : s) x = std::tanh(x * gain);
    // Fade the last few milliseconds so a one-shot never ends on a step.
    size_t fade = std::min<size_t>(s.size(), 220);
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= float(i) / float(fade);
}

// What is left of a loop once its last seamSeconds are folded into its start.
size_t SeamlessFrames(size_t frames, float seamSeconds) {
    return frames - std::min(frames / 2, FramesOf(seamSeconds));
}

// The end of a loop fades into its start, so noise loops repeat seamlessly.
void MakeSeamless(Samples& s, float seconds) {
    size_t len = SeamlessFrames(s.size(), seconds);
    size_t n = s.size() - len;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / float(n);
        s[i] = s[i] * t + s[len + i] * (1.0f - t);
    }
    s.resize(len);
}

// ------------------------------------------------------------------ pieces

Samples Kick(float gain = 1.0f) {
    Samples s = Silence(0.35f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float f = 48.0f + 120.0f * std::exp(-t / 0.03f);
        phase += f / kRate;
        s[i] = std::sin(kTau * phase) * Env(t, 0.002f, 0.12f) * gain;
    }
    return s;
}

Samples Snare(uint32_t seed, float gain = 1.0f) {
    Samples s = Silence(0.25f);
    Noise n(seed);
    LowPass lp(5000);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float tone = std::sin(kTau * 190.0f * t) * Env(t, 0.001f, 0.04f);
        s[i] = (lp(n.Next()) * Env(t, 0.001f, 0.07f) * 0.8f + tone * 0.5f) * gain;
    }
    return s;
}

Samples Hat(uint32_t seed, float gain) {
    Samples s = Silence(0.06f);
    Noise n(seed);
    LowPass lp(7000);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float x = n.Next();
        s[i] = (x - lp(x)) * Env(t, 0.0005f, 0.015f) * gain;  // high-passed noise
    }
    return s;
}

// A plucked note: square and triangle with a falling low-pass, like a toy keyboard.
Samples Pluck(float freq, float seconds, float gain, float brightness = 0.5f) {
    Samples s = Silence(seconds);
    LowPass lp(freq * 6);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        lp.Set(freq * (1.5f + 8.0f * brightness * std::exp(-t / 0.08f)));
        float ph = freq * t;
        float x = Square(ph) * 0.5f + Triangle(ph) * 0.5f;
        s[i] = lp(x) * Env(t, 0.004f, seconds * 0.45f) * gain;
    }
    return s;
}

Samples Bass(float freq, float seconds, float gain) {
    Samples s = Silence(seconds);
    LowPass lp(freq * 4);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        s[i] = lp(Saw(freq * t)) * Env(t, 0.005f, seconds * 0.6f) * gain;
    }
    return s;
}

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

// ------------------------------------------------------------------ the clips

// Zombie groan: a low, wobbling saw through a vowel-like filter, pitch sagging.
Samples Groan(float base, float seconds, uint32_t seed) {
    Samples s = Silence(seconds);
    Noise n(seed);
    LowPass formant(700), body(1400);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float u = t / seconds;
        float f = base * (1.0f + 0.25f * std::sin(kTau * 5.5f * t) * 0.3f) * (1.1f - 0.35f * u);
        phase += f / kRate;
        float voice = Saw(phase) + 0.3f * n.Next();
        formant.Set(500 + 500 * std::sin(3.14159f * u));
        float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, (seconds - t) / 0.2f);
        s[i] = (formant(voice) * 0.8f + body(voice) * 0.2f) * env * 0.7f;
    }
    Finish(s, 1.3f);
    return s;
}

constexpr float kDeathSeconds = 0.55f;
Samples ZombieDeath() {
    Samples s = Groan(95, kDeathSeconds, 77);
    Noise n(5);
    LowPass lp(900);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        s[i] = s[i] * 0.8f + lp(n.Next()) * Env(t, 0.002f, 0.09f) * 1.2f;  // a wet splat under the groan
    }
    AddAt(s, Kick(0.5f), 0);
    Finish(s);
    return s;
}

constexpr float kBulletHitSeconds = 0.14f;
Samples BulletHit() {
    Samples s = Silence(kBulletHitSeconds);
    Noise n(11);
    LowPass lp(2500);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        s[i] = lp(n.Next()) * Env(t, 0.0005f, 0.025f) * 0.9f +
               std::sin(kTau * 140 * t) * Env(t, 0.001f, 0.03f) * 0.5f;
    }
    Finish(s);
    return s;
}

// One gunshot: a noise crack with a low thump.
Samples Shot(uint32_t seed, float gain) {
    Samples s = Silence(0.11f);
    Noise n(seed);
    LowPass lp(3500);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float crack = lp(n.Next()) * Env(t, 0.0003f, 0.018f);
        float thump = std::sin(kTau * (90 + 200 * std::exp(-t / 0.01f)) * t) * Env(t, 0.001f, 0.03f);
        s[i] = (crack * 0.9f + thump * 0.6f) * gain;
    }
    return s;
}

// Eight shots in 0.72 s: the loop repeats at the same rate without a seam.
constexpr float kShotInterval = 0.09f;
constexpr float kMachineGunSeconds = kShotInterval * 8;
Samples MachineGunLoop() {
    Samples s = Silence(kMachineGunSeconds);
    for (int k = 0; k < 8; ++k)
        AddAt(s, Shot(uint32_t(100 + k), k % 2 ? 0.8f : 1.0f), size_t(k * kShotInterval * kRate));
    for (float& x : s) x = std::tanh(x * 1.2f) * 0.8f;
    return s;
}

constexpr float kFlameSeconds = 1.6f, kFlameSeam = 0.3f;
Samples FlameLoop() {
    Samples s = Silence(kFlameSeconds);
    Noise n(21);
    LowPass lp(900), rumble(180);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        lp.Set(700 + 350 * std::sin(kTau * 1.3f * t) + 200 * std::sin(kTau * 3.1f * t));
        float x = n.Next();
        s[i] = (lp(x) * 0.9f + rumble(x) * 1.6f) * 0.55f;
    }
    MakeSeamless(s, kFlameSeam);
    for (float& x : s) x = std::tanh(x * 1.5f) * 0.7f;
    return s;
}

constexpr float kExplosionSeconds = 1.1f;
Samples Explosion() {
    Samples s = Silence(kExplosionSeconds);
    Noise n(31);
    LowPass lp(1200), deep(200);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        lp.Set(200 + 1800 * std::exp(-t / 0.12f));
        float x = n.Next();
        s[i] = (lp(x) * 1.2f + deep(x) * 2.5f) * Env(t, 0.002f, 0.32f);
    }
    AddAt(s, Kick(1.2f), 0);
    Finish(s, 1.4f);
    return s;
}

constexpr float kClickSeconds = 0.06f;
Samples Click() {
    Samples s = Silence(kClickSeconds);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        s[i] = std::sin(kTau * (1800 - 6000 * t) * t) * Env(t, 0.0005f, 0.012f) * 0.6f;
    }
    Finish(s);
    return s;
}

constexpr float kCoinSeconds = 0.45f;
Samples Coin() {
    Samples s = Silence(kCoinSeconds);
    AddAt(s, Pluck(Note(14), 0.12f, 0.5f, 1.0f), 0);                      // B5
    AddAt(s, Pluck(Note(19), 0.38f, 0.5f, 1.0f), size_t(0.07f * kRate));  // E6
    Finish(s);
    return s;
}

using Notes = std::vector<std::pair<int, float>>;  // semitones from A4 (below -100 a rest), steps

// The notes and a tail for the last one to ring out.
float JingleSeconds(const Notes& notes, float step) {
    float total = 0;
    for (auto& [n, len] : notes) total += len * step;
    return total + 0.8f;
}

Samples Jingle(const Notes& notes, float step, float gain) {
    Samples s = Silence(JingleSeconds(notes, step));
    float at = 0;
    for (auto& [n, len] : notes) {
        if (n > -100) {
            AddAt(s, Pluck(Note(n), len * step + 0.5f, gain, 0.7f), size_t(at * kRate));
            AddAt(s, Pluck(Note(n - 12), len * step + 0.4f, gain * 0.4f, 0.3f), size_t(at * kRate));
        }
        at += len * step;
    }
    Finish(s);
    return s;
}

// C5 E5 G5 C6, a held E6 on top of a drum fill.
const Notes kWinNotes = {{3, 1}, {7, 1}, {10, 1}, {15, 2}, {12, 0.5f}, {15, 0.5f}, {19, 4}};
constexpr float kWinStep = 0.12f;
Samples WinJingle() {
    Samples s = Jingle(kWinNotes, kWinStep, 0.35f);
    AddAt(s, Kick(0.6f), 0);
    AddAt(s, Snare(3, 0.4f), size_t(0.48f * kRate));
    Finish(s);
    return s;
}

constexpr float kLoseSeconds = 1.9f;
Samples LoseJingle() {
    // A sliding sad trombone: G4 F#4 F4, then a long E4 with vibrato.
    Samples s = Silence(kLoseSeconds);
    const float notes[] = {Note(-2), Note(-3), Note(-4), Note(-5)};
    const float starts[] = {0, 0.32f, 0.64f, 0.96f};
    const float lengths[] = {0.3f, 0.3f, 0.3f, 0.9f};
    for (int k = 0; k < 4; ++k) {
        LowPass lp(1200);
        size_t n = size_t(lengths[k] * kRate);
        for (size_t i = 0; i < n; ++i) {
            float t = float(i) / kRate;
            float vib = k == 3 ? 1.0f + 0.012f * std::sin(kTau * 6 * t) : 1.0f;
            float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (lengths[k] - t) / 0.08f);
            s[size_t(starts[k] * kRate) + i] += lp(Saw(notes[k] * vib * t)) * env * 0.5f;
        }
    }
    Finish(s);
    return s;
}

constexpr float kHornSeconds = 1.2f;
Samples BattleHorn() {
    Samples s = Silence(kHornSeconds);
    LowPass lp(900);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float f = t < 0.25f ? Note(-9) : Note(-2);  // C4 then G4: "charge!"
        float env = std::min(1.0f, t / 0.04f) * std::min(1.0f, (kHornSeconds - t) / 0.3f);
        s[i] = lp(Saw(f * t) + 0.5f * Saw(f * 1.005f * t)) * env * 0.45f;
    }
    AddAt(s, Kick(0.7f), 0);
    AddAt(s, Snare(7, 0.5f), size_t(0.25f * kRate));
    Finish(s);
    return s;
}

// Electric crackle: bursts of buzzy noise and a high zap.
Samples Zap(float seconds, uint32_t seed, float pitch) {
    Samples s = Silence(seconds);
    Noise n(seed);
    LowPass lp(4000);
    float hold = 0;
    int holdLeft = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        if (--holdLeft <= 0) {  // sample-and-hold noise makes the buzz crackle
            hold = n.Next();
            holdLeft = 3 + int((n.Next() + 1) * 6);
        }
        float zap = Square((pitch - 900 * t / seconds) * t) * 0.3f;
        s[i] = (lp(hold) * 0.7f + zap) * Env(t, 0.001f, seconds * 0.35f);
    }
    Finish(s, 1.2f);
    return s;
}

constexpr float kFireHitSeconds = 0.3f;
Samples FireHit() {
    Samples s = Silence(kFireHitSeconds);
    Noise n(41);
    LowPass lp(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float x = n.Next();
        s[i] = (x - lp(x)) * Env(t, 0.005f, 0.09f) * 0.9f + lp(x) * Env(t, 0.002f, 0.04f) * 0.6f;
    }
    Finish(s);
    return s;
}

// ------------------------------------------------------------------ background music

// Both loops are 4 bars at 112 beats a minute, so they stay together when played side by side.
constexpr float kBeat = 60.0f / 112.0f;
constexpr int kBars = 4;
// C, A minor, F, G: the chord roots (semitones from A4) and their thirds and fifths.
const int kChords[kBars][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};

size_t LoopLength() {
    return size_t(std::lround(kBeat * 4 * kBars * kRate));
}

Samples DrumLoop() {
    Samples s(LoopLength(), 0.0f);
    Samples kick = Kick(0.9f), snare = Snare(51, 0.55f);
    for (int beat = 0; beat < 4 * kBars; ++beat) {
        size_t at = size_t(beat * kBeat * kRate);
        if (beat % 2 == 0) AddAt(s, kick, at);
        if (beat % 2 == 1) AddAt(s, snare, at);
        for (int half = 0; half < 2; ++half)
            AddAt(s, Hat(uint32_t(60 + beat * 2 + half), half ? 0.18f : 0.28f),
                  at + size_t(half * kBeat * 0.5f * kRate));
        int bar = beat / 4;
        // Bass on every beat: root, root, fifth, root an octave up.
        static const int pattern[4] = {0, 0, 2, 0};
        int note = kChords[bar][pattern[beat % 4]] - 12 + (beat % 4 == 3 ? 12 : 0);
        AddAt(s, Bass(Note(note), kBeat * 0.9f, 0.35f), at);
    }
    for (float& x : s) x = std::tanh(x * 1.1f) * 0.75f;
    return s;
}

Samples MelodyLoop() {
    Samples s(LoopLength(), 0.0f);
    // Arpeggios in eighths, and a hook on top in the last two bars.
    for (int bar = 0; bar < kBars; ++bar)
        for (int k = 0; k < 8; ++k) {
            static const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            int note = kChords[bar][order[k]] + 12;
            AddAt(s, Pluck(Note(note), kBeat * 0.6f, 0.16f, 0.6f),
                  size_t((bar * 4 + k * 0.5f) * kBeat * kRate));
        }
    const std::pair<int, float> hook[] = {{15, 0}, {14, 0.5f}, {10, 1},    {12, 1.5f}, {10, 2},
                                          {7, 3},  {10, 4},    {12, 4.5f}, {14, 5},    {10, 6}};
    for (auto [note, beat] : hook)
        AddAt(s, Pluck(Note(note), kBeat * 0.9f, 0.2f, 0.9f), size_t((8 + beat) * kBeat * kRate));
    for (float& x : s) x = std::tanh(x * 1.2f) * 0.7f;
    return s;
}

// A clip's length and how to make it. Each length is counted from the constants its maker
// uses, so it is known without synthesising anything.
struct Recipe {
    size_t frames = 0;
    std::function<Samples()> make;
};

Recipe Timed(float seconds, Samples (*make)()) {
    return {FramesOf(seconds), make};
}

struct GroanVoice {
    float base, seconds;
    uint32_t seed;
};
constexpr GroanVoice kGroanLow{110, 0.8f, 1}, kGroanMid{88, 0.9f, 2}, kGroanHigh{130, 0.7f, 3};
constexpr float kLightningShotSeconds = 0.25f, kLightningHitSeconds = 0.18f;

Recipe GroanOf(GroanVoice v) {
    return {FramesOf(v.seconds), [v] { return Groan(v.base, v.seconds, v.seed); }};
}

Recipe RecipeOf(SoundClip clip) {
    switch (clip) {
        case SoundClip::EnemyAppearLow:
            return GroanOf(kGroanLow);
        case SoundClip::EnemyAppearMid:
            return GroanOf(kGroanMid);
        case SoundClip::EnemyAppearHigh:
            return GroanOf(kGroanHigh);
        case SoundClip::EnemyDies:
            return Timed(kDeathSeconds, ZombieDeath);
        case SoundClip::BulletHit:
            return Timed(kBulletHitSeconds, BulletHit);
        case SoundClip::BgDrums:
            return {LoopLength(), DrumLoop};
        case SoundClip::BattleStart:
            return Timed(kHornSeconds, BattleHorn);
        case SoundClip::Click:
            return Timed(kClickSeconds, Click);
        case SoundClip::MachineGunLoop:
            return Timed(kMachineGunSeconds, MachineGunLoop);
        case SoundClip::GrenadeBlast:
            return Timed(kExplosionSeconds, Explosion);
        case SoundClip::BattleLost:
            return Timed(kLoseSeconds, LoseJingle);
        case SoundClip::BattleWon:
            return Timed(JingleSeconds(kWinNotes, kWinStep), WinJingle);
        case SoundClip::Coin:
            return Timed(kCoinSeconds, Coin);
        case SoundClip::BgMelody:
            return {LoopLength(), MelodyLoop};
        case SoundClip::FlameLoop:
            return {SeamlessFrames(FramesOf(kFlameSeconds), kFlameSeam), FlameLoop};
        case SoundClip::LightningShot:
            return {FramesOf(kLightningShotSeconds), [] { return Zap(kLightningShotSeconds, 71, 2400); }};
        case SoundClip::FireHit:
            return Timed(kFireHitSeconds, FireHit);
        case SoundClip::LightningHit:
            return {FramesOf(kLightningHitSeconds), [] { return Zap(kLightningHitSeconds, 81, 1600); }};
    }
    return {};
}

std::string ClipName(SoundClip clip) {
    return fmt::format("clip{}", FrameWork::ClipNumber(clip));
}

}  // namespace

std::shared_ptr<engine::AudioClip> SynthesizeClip(SoundClip clip) {
    Recipe recipe = RecipeOf(clip);
    if (!recipe.make) return nullptr;
    Samples s = recipe.make();
    if (s.empty()) return nullptr;
    return engine::AudioClip::Create(ClipName(clip), kSampleRate, 1, std::move(s));
}

int ClipFrames(SoundClip clip) {
    return static_cast<int>(RecipeOf(clip).frames);
}

int RegisterSounds() {
    int count = 0;
    for (SoundClip clip : FrameWork::kAllSoundClips) {
        Recipe recipe = RecipeOf(clip);
        if (!recipe.make || recipe.frames == 0) continue;
        SoundBank::Register(
            clip, engine::AudioClip::CreateDeferred(ClipName(clip), kSampleRate, 1,
                                                    static_cast<int>(recipe.frames), std::move(recipe.make)));
        ++count;
    }
    return count;
}

}  // namespace content::kit
