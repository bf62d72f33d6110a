/*
 * Makes sound as mono buffers of floats, one sample at a time. The generators allocate a buffer of
 * the asked length and call the caller's pitch, cutoff or envelope functions with the time in
 * seconds; the shapers then filter, clip, fade or scale it, and MixIn layers the pieces into a
 * clip. Random numbers come from the caller's Rng, so the order of the calls is part of the sound.
 * The only state kept between calls is each thread's stop flag, which the generators, MixIn and
 * Room look at and answer by throwing.
 */
#include "game/sounds/synth.h"

#include <algorithm>

namespace ws::clips {

// Rounds down, and turns a negative time into 0: 0.25 s is 11025 samples, 0.005 s is 220.
size_t Samples(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }

namespace {
// Not owned: the flag must outlive its use here, until StopWhen names another or null.
thread_local const std::atomic<bool>* t_stop = nullptr;
}

void StopWhen(const std::atomic<bool>* flag) { t_stop = flag; }

void ThrowIfStopped() {
    // Relaxed order is enough, as the flag guards no other data and only has to be seen soon.
    if (t_stop && t_stop->load(std::memory_order_relaxed)) throw Abandoned{};
}

float Rng::Uniform() {
    // xorshift32: small, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // A float holds 24 significant bits, so the top 24 convert exactly and the largest result
    // stays just below 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

// Only the coefficients change. The past samples stay, so a sweep carries on without a jump. The
// clamps keep the frequency below half the sample rate and the division by q away from zero.
void Biquad::Set(float freq, float q) {
    freq = std::clamp(freq, 10.0f, kRate * 0.45f);
    const float w = 2.0f * kPi * freq / kRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    const float a0 = 1.0f + alpha;
    switch (kind_) {
        case LowPass:
            b0_ = (1.0f - cw) * 0.5f;
            b1_ = 1.0f - cw;
            b2_ = b0_;
            break;
        case HighPass:
            b0_ = (1.0f + cw) * 0.5f;
            b1_ = -(1.0f + cw);
            b2_ = b0_;
            break;
        case BandPass:  // peak gain 1 at the centre
            b0_ = alpha;
            b1_ = 0;
            b2_ = -alpha;
            break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::operator()(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older sample has to be moved before the newer one overwrites it.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// With an attack of 0 the rise is skipped, so nothing divides by zero. One tau after the peak the
// level is down to about 0.37.
float AttackDecay(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

float Swell(float t, float length) {
    if (t < 0 || t > length) return 0;
    float s = std::sin(kPi * t / length);
    return s * s;
}

Buffer Render(float seconds, const std::function<float(float)>& f) {
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        Checkpoint(i);
        b[i] = f(TimeOf(i));
    }
    return b;
}

Buffer Noise(float seconds, Rng& rng, Biquad::Kind kind, const std::function<float(float)>& cutoff,
             const std::function<float(float)>& envelope, float q) {
    Buffer b(Samples(seconds));
    Biquad f(kind, cutoff(0), q);
    for (size_t i = 0; i < b.size(); ++i) {
        Checkpoint(i);
        float t = TimeOf(i);
        // 32 samples are about 0.7 ms; this saves a sine and a cosine on the others.
        if (i % 32 == 0) f.Set(cutoff(t), q);  // a sweep needs no finer steps than this
        b[i] = f(rng.Bipolar()) * envelope(t);
    }
    return b;
}

Buffer Tone(float seconds, const std::function<float(float)>& freq,
            const std::function<float(float)>& envelope) {
    Buffer b(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        Checkpoint(i);
        float t = TimeOf(i);
        b[i] = static_cast<float>(std::sin(phase)) * envelope(t);
        // Adding up the phase keeps the wave continuous while the pitch moves; multiplying the
        // time by the current pitch would make it jump.
        phase += 2.0 * kPi * freq(t) / kRate;
    }
    return b;
}

Buffer Pluck(float freq, float seconds, Rng& rng, float damping, float brightness) {
    ThrowIfStopped();
    Buffer b(Samples(seconds));
    // The delay is a whole number of samples, so the pitch is only approximate: 440 Hz needs 100.2
    // and gets 100. Two is the least that gives the averaging below a separate neighbour.
    const auto period = std::max<size_t>(2, static_cast<size_t>(kRate / freq));
    std::vector<float> line(period);
    // A softened burst: brightness 1 keeps the raw noise, 0 smooths it to a thump.
    float last = 0;
    for (float& v : line) {
        last = last + (rng.Bipolar() - last) * (0.15f + 0.85f * brightness);
        v = last;
    }
    size_t at = 0;
    for (float& out : b) {
        size_t next = (at + 1) % period;
        float v = line[at];
        // Averaging neighbours takes the high harmonics away first, and a damping below 1 makes
        // the whole string die down.
        line[at] = damping * 0.5f * (line[at] + line[next]);
        out = v;
        at = next;
    }
    return b;
}

Buffer Buzz(float seconds, const std::function<float(float)>& f0, int harmonics, float tilt,
            const std::function<float(float)>& envelope) {
    Buffer b(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        Checkpoint(i);
        float t = TimeOf(i);
        float f = f0(t), v = 0;
        for (int h = 1; h <= harmonics; ++h) {
            // Harmonics near half the sample rate would fold back as false tones. They rise in
            // order, so the first one too high ends the sum.
            if (f * static_cast<float>(h) > kRate * 0.45f) break;
            v += static_cast<float>(std::sin(phase * h)) / std::pow(static_cast<float>(h), tilt);
        }
        b[i] = v * envelope(t);
        phase += 2.0 * kPi * f / kRate;
        // A thousand whole turns is a whole number of turns for every harmonic too, so the wave
        // does not jump.
        if (phase > 2.0 * kPi * 1000.0) phase -= 2.0 * kPi * 1000.0;
    }
    return b;
}

// The filter is a copy, so the caller's own keeps its history.
void Filter(Buffer& b, Biquad f) {
    for (float& v : b) v = f(v);
}

void Gain(Buffer& b, float g) {
    for (float& v : b) v *= g;
}

void SoftClip(Buffer& b, float drive) {
    // Dividing by this keeps an input of 1 at 1 while quiet parts rise: at a drive of 1.8, 0.1
    // becomes about 0.19. The drive must not be 0.
    const float norm = std::tanh(drive);
    for (float& v : b) v = std::tanh(v * drive) / norm;
}

Buffer Formants(const Buffer& src, std::initializer_list<float> freqs, float q) {
    Buffer out(src.size(), 0.0f);
    float weight = 1.0f;
    for (float f : freqs) {
        // Each band filters the untouched source with a fresh filter; one after the other, the
        // bands would cancel most of the sound.
        Biquad bp(Biquad::BandPass, f, q);
        for (size_t i = 0; i < src.size(); ++i) out[i] += bp(src[i]) * weight;
        weight *= 0.6f;  // higher formants are weaker
    }
    return out;
}

void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
    const size_t in = std::min(b.size(), Samples(inSeconds));
    const size_t out = std::min(b.size(), Samples(outSeconds));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void LoopCrossfade(Buffer& b, float seconds) {
    const size_t x = Samples(seconds);
    // A buffer too short for the fade is left as it is, extra end included.
    if (x == 0 || b.size() <= 2 * x) return;
    const size_t loop = b.size() - x;
    for (size_t i = 0; i < x; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(x);
        float in = std::sin(0.5f * kPi * t), out = std::cos(0.5f * kPi * t);
        // The first sample becomes b[loop], the one that followed b[loop - 1] in the original, so
        // the jump back is smooth. Sine and cosine keep the power of unrelated noise even through
        // the fade.
        b[i] = b[i] * in + b[loop + i] * out;
    }
    b.resize(loop);
}

std::vector<float> Wave(std::initializer_list<float> harmonics) {
    std::vector<float> table(4096, 0.0f);
    int h = 1;
    for (float a : harmonics) {
        for (size_t i = 0; i < table.size(); ++i)
            table[i] += a * std::sin(2.0f * kPi * static_cast<float>(h) * static_cast<float>(i) /
                                     static_cast<float>(table.size()));
        ++h;
    }
    return table;
}

Buffer Oscillator(const std::vector<float>& wave, float seconds,
                  const std::function<float(float)>& freq,
                  const std::function<float(float)>& envelope) {
    Buffer b(Samples(seconds));
    const auto n = static_cast<double>(wave.size());
    double phase = 0;  // in table entries
    for (size_t i = 0; i < b.size(); ++i) {
        Checkpoint(i);
        float t = TimeOf(i);
        auto at = static_cast<size_t>(phase);
        float frac = static_cast<float>(phase - static_cast<double>(at));
        // The modulo lets the last entry blend into the first, so the cycle closes.
        float v = wave[at % wave.size()] * (1 - frac) + wave[(at + 1) % wave.size()] * frac;
        b[i] = v * envelope(t);
        phase += freq(t) * n / kRate;
        if (phase >= n) phase -= n;
    }
    return b;
}

void Normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // A silent buffer is left alone instead of being divided by zero.
    if (m > 1e-9f) Gain(b, peak / m);
}

namespace {
// A feedback comb with a damped loop, and an all-pass: the pieces of a classic small room.
struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float feedback, damp, store = 0;
    float operator()(float x) {
        float y = line[at];
        // The low-pass inside the loop dulls each round, so highs fade sooner than lows. The line
        // must not be empty, or the modulo below divides by zero.
        store = y * (1.0f - damp) + store * damp;
        line[at] = x + store * feedback;
        at = (at + 1) % line.size();
        return y;
    }
};
struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float operator()(float x) {
        float y = line[at];
        line[at] = x + y * 0.5f;
        at = (at + 1) % line.size();
        return y - x;
    }
};
}  // namespace

// The buffer never grows, so without wrap the tail is cut at its end and the caller must leave
// space for it.
void Room(Buffer& b, float size, float wet, bool wrap) {
    if (b.empty()) return;
    std::vector<Comb> combs;
    // Unevenly spaced delays keep the echoes from piling up on one beat. They grow with size: at
    // 1.3 the first is about 38.6 ms.
    for (float ms : {29.7f, 37.1f, 41.1f, 43.7f})
        combs.push_back({std::vector<float>(std::max<size_t>(1, Samples(ms * 0.001f * size))), 0,
                         0.78f, 0.35f});
    std::vector<AllPass> passes;
    for (float ms : {5.0f, 1.7f}) passes.push_back({std::vector<float>(Samples(ms * 0.001f)), 0});
    const size_t slap = Samples(0.16f * size);

    const size_t n = b.size();
    // The echo reads earlier input, which b no longer holds once it is being overwritten.
    const Buffer dry = b;
    // A loop is run twice through the room and the second pass kept: its start then hears
    // the ringing of its end.
    const size_t passesOver = wrap ? 2 : 1;
    for (size_t k = 0; k < passesOver * n; ++k) {
        Checkpoint(k);
        size_t i = k % n;
        float x = dry[i];
        float echo = 0;
        if (k >= slap)
            echo = dry[(k - slap) % n] * 0.3f;
        else if (wrap)
            echo = dry[(k + n - slap % n) % n] * 0.3f;
        float tail = 0;
        for (Comb& c : combs) tail += c(x * 0.25f);
        for (AllPass& a : passes) tail = a(tail);
        if (k >= (passesOver - 1) * n) b[i] = x + (tail + echo) * wet;
    }
}

void MixIn(Buffer& dst, const Buffer& src, float atSeconds, float gain, bool wrap) {
    ThrowIfStopped();
    const size_t at = Samples(atSeconds);
    if (wrap) {
        if (dst.empty()) return;
        for (size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += src[i] * gain;
        return;
    }
    // Without wrap the clip can end up longer than it was allocated, so a clip of fixed length
    // must be sized for its latest piece.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

}  // namespace ws::clips
