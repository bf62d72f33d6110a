// The small synthesiser the game's sounds are made with: noise, oscillators, filters,
// envelopes, a plucked string, a room, and mixing into mono buffers at one sample rate.
// Everything is deterministic: a sound made twice is the same sound.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ws::clips {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

size_t Samples(float seconds);

// Making a clip can be given up half-way: on a thread that has named a stop flag with
// StopWhen, the synthesiser's loops throw Abandoned soon after the flag is set. On any other
// thread they never do, and a clip made to the end is the same either way.
struct Abandoned {};
void StopWhen(const std::atomic<bool>* flag);  // this thread's flag; null for none
void ThrowIfStopped();
// In a loop over samples: looks at the flag every so many samples, and at the first.
inline void Checkpoint(size_t sample) {
    if ((sample & 0x3fffu) == 0) ThrowIfStopped();
}
inline float TimeOf(size_t i) { return static_cast<float>(i) / kRate; }

// A seeded generator, so each clip's noise is its own and never changes.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Uniform();  // 0..1
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }

private:
    uint32_t state_;
};

// A second-order filter (the usual cookbook shapes). Set() may be called between samples
// to sweep it.
class Biquad {
public:
    enum Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float freq, float q = 0.707f) : kind_(kind) { Set(freq, q); }
    void Set(float freq, float q = 0.707f);
    float operator()(float x);

private:
    Kind kind_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes, with t in seconds.
inline float Decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
float AttackDecay(float t, float attack, float tau);  // linear rise, then exponential fall
float Swell(float t, float length);                   // sin² hump over `length`

// Fills a new buffer of `seconds` with f(t).
Buffer Render(float seconds, const std::function<float(float t)>& f);
// Filtered noise shaped by an envelope; the filter's cutoff may follow the time.
Buffer Noise(float seconds, Rng& rng, Biquad::Kind kind, const std::function<float(float)>& cutoff,
             const std::function<float(float)>& envelope, float q = 0.707f);
// A sine whose frequency follows the time.
Buffer Tone(float seconds, const std::function<float(float)>& freq,
            const std::function<float(float)>& envelope);
// A plucked string: a burst of noise recirculating through a damped delay line.
Buffer Pluck(float freq, float seconds, Rng& rng, float damping = 0.996f, float brightness = 0.5f);
// A voice-like buzz: harmonics of f0(t) with a falling spectrum.
Buffer Buzz(float seconds, const std::function<float(float)>& f0, int harmonics, float tilt,
            const std::function<float(float)>& envelope);

// In place.
void Filter(Buffer& b, Biquad f);
void Gain(Buffer& b, float g);
void SoftClip(Buffer& b, float drive);
// Parallel band-passes at the given formants (a vowel from a buzz).
Buffer Formants(const Buffer& src, std::initializer_list<float> freqs, float q);
// Short fades at both ends so that nothing clicks.
void FadeEdges(Buffer& b, float inSeconds, float outSeconds);
// Makes a seamless loop of a buffer that holds the loop and `seconds` more: the extra end is
// cross-faded into the start and cut off.
void LoopCrossfade(Buffer& b, float seconds);
// A single-cycle waveform from harmonic amplitudes (index 0 is the fundamental), played at
// `freq` through a lookup table.
std::vector<float> Wave(std::initializer_list<float> harmonics);
Buffer Oscillator(const std::vector<float>& wave, float seconds,
                  const std::function<float(float)>& freq,
                  const std::function<float(float)>& envelope);
// Equal temperament, A4 = MIDI 69 = 440 Hz.
inline float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
// Scales to the peak.
void Normalise(Buffer& b, float peak);
// An outdoor-ish room: a slap-back echo and a diffuse tail mixed in at `wet`. With `wrap`
// the tail of the end rings on over the start, as a loop needs.
void Room(Buffer& b, float size, float wet, bool wrap = false);

// Adds `src` into `dst` from `atSeconds` on, growing `dst` when needed. With `wrap`, what
// runs past the end continues from the start (for loops).
void MixIn(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.0f, bool wrap = false);

}  // namespace ws::clips
