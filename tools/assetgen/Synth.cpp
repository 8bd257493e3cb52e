// The effects synthesizer.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Envelope(double t, double seconds, double attack, double decay, double release) {
    double e = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0 && t > attack) e *= std::exp(-(t - attack) / decay);
    if (release > 0) e *= std::clamp((seconds - t) / release, 0.0, 1.0);
    return e;
}

// The correction that takes the corners off a naive step (polyBLEP), so that square and saw waves do
// not alias into whistles at this low sample rate. t is the phase 0..1, dt the phase step.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 1 - 4 * std::abs(phase - 0.5);
    case Wave::Saw:
        return 2 * phase - 1 - Blep(phase, dt);
    case Wave::Square: {
        double v = phase < 0.5 ? 1 : -1;
        v += Blep(phase, dt);
        v -= Blep(std::fmod(phase + 0.5, 1.0), dt);
        return v;
    }
    }
    return 0;
}

// White noise from a 64-bit LCG, -1..1.
struct White {
    uint64_t state;
    double Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(static_cast<int64_t>(state) >> 11) / 4503599627370496.0;
    }
};

// RBJ band-pass biquad (constant peak gain), coefficients set per block.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(double hz, double q) {
        hz = std::clamp(hz, 20.0, kRate * 0.45);
        const double w = kTwoPi * hz / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

float* Mixer::At(double seconds, size_t length) {
    const size_t start = static_cast<size_t>(std::lround(seconds * kRate));
    if (mix_.size() < start + length) mix_.resize(start + length, 0.0f);
    return mix_.data() + start;
}

void Mixer::Add(double at, const Tone& t) {
    const size_t n = static_cast<size_t>(t.seconds * kRate);
    float* out = At(at, n);
    double phase = 0;
    double lp = 0;
    const double lpk = t.lowpassHz > 0 ? 1 - std::exp(-kTwoPi * t.lowpassHz / kRate) : 1;
    for (size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / kRate;
        double hz = t.hz;
        if (t.toHz > 0) hz = t.hz * std::pow(t.toHz / t.hz, time / t.seconds);
        if (t.vibratoDepth > 0) hz *= std::pow(2.0, t.vibratoDepth / 12 * std::sin(kTwoPi * t.vibratoHz * time));
        const double dt = hz / kRate;
        double v = Oscillator(t.wave, phase, dt);
        phase = std::fmod(phase + dt, 1.0);
        lp += lpk * (v - lp);
        out[i] += static_cast<float>(lp * t.gain * Envelope(time, t.seconds, t.attack, t.decay, t.release));
    }
}

void Mixer::Add(double at, const Bell& b) {
    const size_t n = static_cast<size_t>(b.seconds * kRate);
    float* out = At(at, n);
    for (size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / kRate;
        const double index = b.index * std::exp(-time / (b.decay * 0.6));
        const double v = std::sin(kTwoPi * b.hz * time + index * std::sin(kTwoPi * b.hz * b.ratio * time));
        out[i] += static_cast<float>(v * b.gain * Envelope(time, b.seconds, 0.002, b.decay, 0.03));
    }
}

void Mixer::Add(double at, const Hiss& h) {
    const size_t n = static_cast<size_t>(h.seconds * kRate);
    float* out = At(at, n);
    White noise{NextSeed()};
    BandPass bp;
    // A band-pass lets through about sqrt(bandwidth) of white noise; make up for narrow bands.
    const double makeUp = std::sqrt(h.q) * 1.5;
    for (size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / kRate;
        if (i % 32 == 0) {
            double hz = h.hz;
            if (h.toHz > 0) hz = h.hz * std::pow(h.toHz / h.hz, time / h.seconds);
            bp.Set(hz, h.q);
        }
        const double v = bp.Run(noise.Next()) * makeUp;
        out[i] += static_cast<float>(v * h.gain * Envelope(time, h.seconds, h.attack, h.decay, h.release));
    }
}

void Mixer::Pluck(double at, double hz, double seconds, double gain, double damping) {
    const size_t n = static_cast<size_t>(seconds * kRate);
    float* out = At(at, n);
    // The averaging filter delays by half a sample, so the loop is that much shorter.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / hz - 0.5)));
    std::vector<double> line(period);
    White noise{NextSeed()};
    double soft = 0;
    for (double& s : line) {
        soft += 0.5 * (noise.Next() - soft);  // a softer attack than raw noise
        s = soft;
    }
    const double loss = 0.998 - 0.012 * std::clamp(damping, 0.0, 1.0);
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (pos + 1) % period;
        const double v = line[pos];
        line[pos] = loss * 0.5 * (line[pos] + line[next]);
        pos = next;
        const double time = static_cast<double>(i) / kRate;
        out[i] += static_cast<float>(v * gain * 1.6 * Envelope(time, seconds, 0.001, 0, 0.05));
    }
}

void Mixer::Click(double at, double gain, double hz) {
    Add(at, Hiss{.hz = hz * 1.6, .q = 0.8, .seconds = 0.012, .gain = gain, .attack = 0.0005, .decay = 0.003, .release = 0.003});
    Add(at, Tone{.hz = hz, .toHz = hz * 0.7, .seconds = 0.03, .gain = gain * 0.6, .attack = 0.0005, .decay = 0.008});
}

void Mixer::Echo(double delay, double feedback, int count) {
    const Buffer dry = mix_;
    const size_t step = static_cast<size_t>(delay * kRate);
    mix_.resize(dry.size() + step * count, 0.0f);
    double g = 1;
    for (int k = 1; k <= count; ++k) {
        g *= feedback;
        for (size_t i = 0; i < dry.size(); ++i) mix_[i + step * k] += static_cast<float>(dry[i] * g);
    }
}

Buffer Mixer::Finish(double peak) const {
    Buffer out = mix_;
    float top = 0;
    for (float s : out) top = std::max(top, std::abs(s));
    if (top <= 0) return out;
    const float scale = static_cast<float>(peak / top);
    for (float& s : out) s *= scale;
    // Trailing silence (below a sixteen-bit step) goes.
    size_t end = out.size();
    while (end > 0 && std::abs(out[end - 1]) < 1.0f / 32768) --end;
    out.resize(end);
    const size_t in = std::min<size_t>(out.size(), kRate / 500);     // 2 ms
    const size_t fade = std::min<size_t>(out.size(), kRate / 100);   // 10 ms
    for (size_t i = 0; i < in; ++i) out[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

QByteArray Wav(const Buffer& samples) {
    QByteArray b;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    b.append("RIFF");
    put(36 + data, 4);
    b.append("WAVE");
    b.append("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    b.append("data");
    put(data, 4);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(static_cast<uint32_t>(static_cast<int16_t>(v)), 2);
    }
    return b;
}

}  // namespace synth
