// "Meadow": the relaxed loop under the menus and the levels. Eight bars in F major at 84
// beats a minute: a soft pad, a plucked arpeggio, a round bass, a flute-like tune and a quiet
// shaker. Notes that ring past the end carry over to the start, and so does the room, so the
// loop has no seam.
#include <algorithm>

#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {
namespace {

constexpr float kBeat = 60.0f / 84.0f;
constexpr int kBars = 8;
constexpr float kLoop = kBeat * 4 * kBars;

struct Chord {
    float root;  // MIDI, bass octave
    float tones[3];
};
// F  Dm  Bb  C  F  Am  Bb  C
const Chord kChords[kBars] = {
    {41, {65, 69, 72}}, {38, {62, 65, 69}}, {46, {58, 62, 65}}, {48, {60, 64, 67}},
    {41, {65, 69, 72}}, {45, {64, 69, 72}}, {46, {62, 65, 70}}, {48, {64, 67, 72}},
};

struct Note {
    float beat, beats, midi;
};
const Note kTune[] = {
    {0, 1.5f, 69},     {1.5f, 0.5f, 72},  {2, 1, 74},    {3, 1, 72},       {4, 2, 69},
    {6, 1, 67},        {7, 1, 65},        {8, 1.5f, 74}, {9.5f, 0.5f, 72}, {10, 1, 69},
    {11, 1, 67},       {12, 1, 67},       {13, 1, 69},   {14, 2, 72},      {16, 1.5f, 77},
    {17.5f, 0.5f, 74}, {18, 1, 72},       {19, 1, 69},   {20, 1.5f, 72},   {21.5f, 0.5f, 69},
    {22, 2, 67},       {24, 1, 74},       {25, 1, 72},   {26, 1, 69},      {27, 1, 65},
    {28, 1.5f, 67},    {29.5f, 0.5f, 69}, {30, 2, 65},
};

float Hold(float t, float attack, float length, float release) {
    if (t < 0) return 0;
    float a = t < attack ? t / attack : 1.0f;
    return t < length ? a : a * Decay(t - length, release);
}

Buffer MusicMeadow() {
    Rng rng(501);
    Buffer out(Samples(kLoop), 0.0f);
    const auto pad = Wave({1.0f, 0.2f, 0.15f, 0.05f, 0.05f});
    const auto bass = Wave({1.0f, 0.35f, 0.1f});
    const auto flute = Wave({1.0f, 0.12f, 0.06f});
    const float bar = kBeat * 4;

    for (int b = 0; b < kBars; ++b) {
        const Chord& c = kChords[b];
        const float at = bar * static_cast<float>(b);
        for (float tone : c.tones)
            for (float detune : {0.998f, 1.002f}) {
                float f = Midi(tone) * detune;
                MixIn(out,
                      Oscillator(
                          pad, bar + 1.2f, [=](float) { return f; },
                          [=](float t) { return Hold(t, 0.6f, bar, 0.35f); }),
                      at, 0.05f, true);
            }
        // Eighth-note arpeggio over the chord: root, third, fifth, the octave and back.
        const float pattern[8] = {c.tones[0], c.tones[1], c.tones[2], c.tones[0] + 12,
                                  c.tones[2], c.tones[1], c.tones[2], c.tones[1]};
        for (int k = 0; k < 8; ++k) {
            Buffer p = Pluck(Midi(pattern[k]), 1.4f, rng, 0.996f, 0.35f);
            MixIn(out, p, at + kBeat * 0.5f * static_cast<float>(k), k % 2 ? 0.1f : 0.14f, true);
        }
        for (int beat : {0, 2}) {
            float f = Midi(c.root);
            MixIn(out,
                  Oscillator(
                      bass, kBeat * 2, [=](float) { return f; },
                      [](float t) {
                          return AttackDecay(t, 0.01f, 0.45f) * Decay(t - kBeat * 1.8f, 0.05f);
                      }),
                  at + kBeat * static_cast<float>(beat), 0.3f, true);
        }
        for (int k = 0; k < 8; ++k)
            MixIn(out,
                  Noise(
                      0.06f, rng, Biquad::HighPass, [](float) { return 6000.0f; },
                      [](float t) { return AttackDecay(t, 0.004f, 0.015f); }),
                  at + kBeat * 0.5f * static_cast<float>(k), k % 2 ? 0.05f : 0.025f, true);
    }
    for (const Note& n : kTune) {
        const float len = n.beats * kBeat;
        const float f = Midi(n.midi);
        MixIn(out,
              Oscillator(
                  flute, len + 0.5f,
                  [=](float t) {
                      return f *
                             (1 + 0.004f * std::sin(2 * kPi * 5 * t) * std::min(1.0f, t / 0.3f));
                  },
                  [=](float t) { return Hold(t, 0.06f, len * 0.92f, 0.12f); }),
              n.beat * kBeat, 0.16f, true);
    }
    Room(out, 1.3f, 0.3f, true);
    return out;
}

}  // namespace

void AddMusicRecipes(std::vector<Recipe>& out) {
    out.push_back({kMusicMeadow, true, 0.5f, kLoop, MusicMeadow});
}

}  // namespace ws::clips
