// A small offline synthesizer for the sound effects: oscillators with pitch glides and envelopes, FM
// bells, plucked strings, filtered noise, an echo, and the 16-bit WAV file the sound library plays.
// Everything is computed in floating point at 22 050 Hz and deterministic for a given seed.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 22050;

// Mono samples, nominally -1..1.
using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// One note of an oscillator. Frequencies glide exponentially from `hz` to `toHz` over the note; the
// envelope rises linearly for `attack` seconds, then falls exponentially with time constant `decay`
// (0: holds) and fades out over the last `release` seconds.
struct Tone {
    Wave wave = Wave::Sine;
    double hz = 440;
    double toHz = 0;  // 0: no glide
    double seconds = 0.2;
    double gain = 0.5;
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // in semitones
    // Soften square and saw waves: a one-pole low-pass at this cutoff (0: none).
    double lowpassHz = 0;
};

// A two-operator FM bell: carrier at hz, modulator at hz * ratio whose index decays with the note.
struct Bell {
    double hz = 880;
    double ratio = 3.5;
    double index = 3;
    double seconds = 1;
    double gain = 0.4;
    double decay = 0.3;
};

// A band of noise: white noise through a resonant band-pass whose centre glides from `hz` to `toHz`.
struct Hiss {
    double hz = 2000;
    double toHz = 0;
    double q = 1;
    double seconds = 0.2;
    double gain = 0.4;
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
};

class Mixer {
public:
    explicit Mixer(uint64_t seed = 1) : seed_(seed) {}

    // Each adds its note into the mix, starting `at` seconds in.
    void Add(double at, const Tone& t);
    void Add(double at, const Bell& b);
    void Add(double at, const Hiss& h);
    // A plucked string (Karplus-Strong) at hz, ringing for `seconds`; `damping` 0..1 shortens it.
    void Pluck(double at, double hz, double seconds, double gain, double damping = 0.5);
    // A dry click: a few milliseconds of filtered noise with a tiny pitched body.
    void Click(double at, double gain, double hz = 2500);

    // Repeats what is mixed so far `delay` seconds later at `feedback` strength, `count` times.
    void Echo(double delay, double feedback, int count);

    // The finished sound: scaled so that its peak is `peak` (of full scale), with short fades at both
    // ends so that it starts and stops without a click, and trimmed of trailing silence.
    Buffer Finish(double peak) const;

private:
    float* At(double seconds, size_t length);
    uint64_t NextSeed() { return seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull; }
    Buffer mix_;
    uint64_t seed_;
};

// RIFF WAVE, PCM, 16 bits, mono, kRate.
QByteArray Wav(const Buffer& samples);

}  // namespace synth
