#include "ui/SoundClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace Kelvo::SoundClips {

namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Deterministic noise: the same seed always gives the same clip.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_State(seed ? seed : 1u) {}
    // Uniform in [0, 1).
    double Unit() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<double>(m_State) / 4294967296.0;
    }
    double Signed() { return Unit() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t m_State;
};

double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

struct Tone {
    double start = 0.0;  // seconds
    double length = 1.0; // seconds, release included
    double freq = 440.0; // Hz
    double amp = 0.1;
    double attack = 0.005;                         // seconds
    double decay = 0.0;                            // exponential time constant in seconds; 0 holds
    double release = 0.05;                         // seconds of fade at the end
    std::array<double, 3> partials{1.0, 0.0, 0.0}; // gains of the first harmonics
};

// 0 to 1 along an S-curve: soft edges for fades, far cheaper than a cosine per sample.
double Smooth(double x) {
    return x * x * (3.0 - 2.0 * x);
}

// Adds a tone of a few harmonics. With wrap the buffer is a loop: what runs past the end
// continues at the beginning, so the loop point has no seam.
void AddTone(std::vector<float>& out, const Tone& t, bool wrap, double rate = kRate) {
    const std::size_t n = out.size();
    const auto first = static_cast<std::size_t>(std::lround(t.start * rate));
    const auto count = static_cast<std::size_t>(std::lround(t.length * rate));
    const double attack = std::max(1.0, t.attack * rate);
    const double release = std::max(1.0, t.release * rate);
    // Each partial turns a phasor by a fixed angle per sample: cheap and exact enough for seconds.
    // Plain arrays and no calls in the sample loop: it also runs in unoptimised builds.
    double re[3] = {};
    double im[3] = {};
    double cr[3] = {};
    double ci[3] = {};
    double gain[3] = {};
    for (std::size_t h = 0; h < 3; ++h) {
        const double w = kTwoPi * t.freq * static_cast<double>(h + 1) / rate;
        re[h] = 1.0;
        cr[h] = std::cos(w);
        ci[h] = std::sin(w);
        gain[h] = w < std::numbers::pi ? t.partials.data()[h] : 0.0;
    }
    const double fall = t.decay > 0.0 ? std::exp(-1.0 / (t.decay * rate)) : 1.0;
    double level = t.amp;
    float* data = out.data();
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= n) {
            if (!wrap)
                break;
            at %= n;
        }
        double env = level;
        const auto fromStart = static_cast<double>(i);
        const auto toEnd = static_cast<double>(count - i);
        if (fromStart < attack) {
            const double x = fromStart / attack;
            env *= x * x * (3.0 - 2.0 * x);
        }
        if (toEnd < release) {
            const double x = toEnd / release;
            env *= x * x * (3.0 - 2.0 * x);
        }
        double value = 0.0;
        for (int h = 0; h < 3; ++h) {
            value += gain[h] * im[h];
            const double nextRe = re[h] * cr[h] - im[h] * ci[h];
            im[h] = re[h] * ci[h] + im[h] * cr[h];
            re[h] = nextRe;
        }
        data[at] += static_cast<float>(env * value);
        level *= fall;
    }
}

// Scales the clip so its loudest sample reaches peak.
void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (const float s : samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f)
        return;
    const float gain = peak / loudest;
    for (float& s : samples)
        s = std::clamp(s * gain, -1.0f, 1.0f);
}

// Soft fades at both ends of a one-shot clip.
void FadeEnds(std::vector<float>& samples, double fadeIn, double fadeOut) {
    const std::size_t n = samples.size();
    const std::size_t in = std::min(n, Samples(fadeIn));
    const std::size_t out = std::min(n, Samples(fadeOut));
    for (std::size_t i = 0; i < in; ++i)
        samples[i] *= static_cast<float>(Smooth(static_cast<double>(i) / static_cast<double>(in)));
    for (std::size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= static_cast<float>(Smooth(static_cast<double>(i) / static_cast<double>(out)));
}

AudioClipPtr MakeClip(std::string name, std::vector<float> samples, int rate = kSampleRate) {
    auto clip = std::make_shared<Platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

AudioClipPtr MakeBackground() {
    // Four bars of two seconds: C, A minor, F, G. Pads hold the chord, a plucked arpeggio walks it.
    constexpr double kBar = 2.0;
    constexpr double kStep = kBar / 8.0;
    struct Chord {
        int bass;
        std::array<int, 3> pad;
        std::array<int, 4> arp;
    };
    constexpr std::array<Chord, 4> chords{{
        {48, {60, 64, 67}, {72, 76, 79, 84}},
        {45, {57, 60, 64}, {69, 72, 76, 81}},
        {41, {53, 57, 60}, {65, 69, 72, 77}},
        {43, {55, 59, 62}, {67, 71, 74, 79}},
    }};
    constexpr std::array<int, 8> pattern{0, 1, 2, 3, 2, 1, 2, 1};
    // Soft and low, so half the effects' rate loses nothing audible and halves the work.
    constexpr double kMusicRate = kMusicSampleRate;
    std::vector<float> dry(static_cast<std::size_t>(kBar * kMusicRate) * chords.size(), 0.0f);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double start = kBar * static_cast<double>(c);
        const Chord& chord = chords[c];
        // Pads overlap the next bar by their release so the chords blend.
        AddTone(dry,
                {.start = start,
                 .length = kBar + 0.6,
                 .freq = Midi(chord.bass),
                 .amp = 0.09,
                 .attack = 0.3,
                 .release = 0.9,
                 .partials = {1.0, 0.3}},
                true);
        for (const int note : chord.pad)
            for (const double detune : {0.998, 1.002})
                AddTone(dry,
                        {.start = start,
                         .length = kBar + 0.6,
                         .freq = Midi(note) * detune,
                         .amp = 0.035,
                         .attack = 0.6,
                         .release = 0.9,
                         .partials = {1.0, 0.2, 0.05}},
                        true);
        for (std::size_t s = 0; s < pattern.size(); ++s)
            AddTone(dry,
                    {.start = start + kStep * static_cast<double>(s),
                     .length = 0.9,
                     .freq = Midi(chord.arp[static_cast<std::size_t>(pattern[s])]),
                     .amp = 0.06,
                     .attack = 0.006,
                     .decay = 0.22,
                     .release = 0.3,
                     .partials = {1.0, 0.3, 0.1}},
                    true);
    }
    // Echo taps read around the loop, so the tail of the last bar rings into the first.
    const std::size_t n = dry.size();
    const auto delay = static_cast<std::size_t>(kStep * 1.5 * kMusicRate);
    std::vector<float> wet(n);
    for (std::size_t i = 0; i < n; ++i)
        wet[i] = dry[i] + 0.3f * dry[(i + n - delay) % n] + 0.12f * dry[(i + 2 * n - 2 * delay) % n];
    Normalize(wet, 0.3f);
    return MakeClip("background", std::move(wet), kMusicSampleRate);
}

AudioClipPtr MakeRotatePipe() {
    std::vector<float> out(Samples(0.1), 0.0f);
    Noise noise(0x7075u);
    double phase = 0.0;
    double previousNoise = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The clunk: a low knock whose pitch drops as it dies away.
        const double freq = 120.0 + 130.0 * std::exp(-t / 0.02);
        phase += kTwoPi * freq / kRate;
        double value = 0.8 * std::sin(phase) * std::exp(-t / 0.025);
        // The click: a high-passed noise tick and a short wooden ring.
        const double white = noise.Signed();
        value += 0.6 * (white - previousNoise) * std::exp(-t / 0.0015);
        previousNoise = white;
        value += 0.25 * std::sin(kTwoPi * 950.0 * t) * std::exp(-t / 0.008);
        out[i] = static_cast<float>(value);
    }
    FadeEnds(out, 0.0005, 0.015);
    Normalize(out, 0.5f);
    return MakeClip("rotatePipe", std::move(out));
}

AudioClipPtr MakeWaterFlow() {
    std::vector<float> out(Samples(1.0), 0.0f);
    Noise noise(0x3a7e2u);
    // The trickle: noise through a band-pass (two one-pole low-passes), swelling with a slow
    // random flutter.
    double high = 0.0;
    double low = 0.0;
    double flutter = 0.5;
    double flutterTarget = 0.5;
    const double highCoeff = 1.0 - std::exp(-kTwoPi * 1400.0 / kRate);
    const double lowCoeff = 1.0 - std::exp(-kTwoPi * 250.0 / kRate);
    const std::size_t flutterStep = Samples(1.0 / 12.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % flutterStep == 0)
            flutterTarget = noise.Range(0.25, 1.0);
        flutter += (flutterTarget - flutter) * 0.0008;
        const double white = noise.Signed();
        high += (white - high) * highCoeff;
        low += (white - low) * lowCoeff;
        out[i] = static_cast<float>(0.9 * (high - low) * flutter);
    }
    // Bubbles: short sine chirps that rise as they close.
    for (int b = 0; b < 16; ++b) {
        const double start = noise.Range(0.0, 0.85);
        const double f0 = noise.Range(350.0, 1100.0);
        const double tau = noise.Range(0.012, 0.035);
        const double amp = noise.Range(0.2, 0.45);
        const std::size_t first = Samples(start);
        const std::size_t count = Samples(tau * 5.0);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * f0 * (1.0 + 6.0 * t) / kRate;
            const double attack = std::min(1.0, t / 0.002);
            out[first + i] += static_cast<float>(amp * attack * std::exp(-t / tau) * std::sin(phase));
        }
    }
    FadeEnds(out, 0.04, 0.25);
    Normalize(out, 0.45f);
    return MakeClip("waterFlow", std::move(out));
}

AudioClipPtr MakeWin() {
    std::vector<float> out(Samples(1.5), 0.0f);
    // Bell-like notes climbing C E G C E, then the chord rings out.
    constexpr double kGap = 0.11;
    const std::array<int, 5> run{72, 76, 79, 84, 88};
    for (std::size_t i = 0; i < run.size(); ++i)
        AddTone(out,
                {.start = kGap * static_cast<double>(i),
                 .length = 0.7,
                 .freq = Midi(run[i]),
                 .amp = 0.25,
                 .attack = 0.003,
                 .decay = 0.25,
                 .release = 0.2,
                 .partials = {1.0, 0.45, 0.15}},
                false);
    const double chordStart = kGap * static_cast<double>(run.size()) + 0.04;
    for (const int note : {72, 76, 79, 84})
        AddTone(out,
                {.start = chordStart,
                 .length = 1.5 - chordStart,
                 .freq = Midi(note),
                 .amp = 0.18,
                 .attack = 0.004,
                 .decay = 0.45,
                 .release = 0.25,
                 .partials = {1.0, 0.35, 0.1}},
                false);
    FadeEnds(out, 0.0, 0.08);
    Normalize(out, 0.6f);
    return MakeClip("win", std::move(out));
}

} // namespace

AudioClipPtr Background() {
    static const AudioClipPtr clip = MakeBackground();
    return clip;
}

AudioClipPtr RotatePipe() {
    static const AudioClipPtr clip = MakeRotatePipe();
    return clip;
}

AudioClipPtr WaterFlow() {
    static const AudioClipPtr clip = MakeWaterFlow();
    return clip;
}

AudioClipPtr Win() {
    static const AudioClipPtr clip = MakeWin();
    return clip;
}

SoundConfig DefaultConfig() {
    SoundConfig config;
    config.background = Background();
    config.rotatePipe = RotatePipe();
    config.waterFlow = WaterFlow();
    config.win = Win();
    return config;
}

} // namespace Kelvo::SoundClips
