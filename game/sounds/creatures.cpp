// Birds and the dog: wing beats are soft bursts of air, songbirds are swept whistles, the
// duck and the dog are buzzing voices shaped by the resonances of a throat.
#include <algorithm>

#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {
namespace {

// Five beats a loop, about eight a second.
Buffer BirdFlap() {
    // The seed is fixed, so every make gives the same samples. PrefetchGameClips() relies on this
    // when it makes clips side by side in no set order.
    Rng rng(201);
    const float len = 0.6f, beat = len / 5;
    Buffer out(Samples(len), 0.0f);
    // Beats start at 0, 0.12, 0.24, 0.36 and 0.48 s, so the last 0.12 s burst ends just at the
    // loop's 0.6 s. All beats draw from one generator, so an extra draw in one changes every beat
    // after it.
    for (int k = 0; k < 5; ++k) {
        float at = beat * static_cast<float>(k);
        float amp = rng.Range(0.8f, 1.0f);
        MixIn(out,
              Noise(
                  0.12f, rng, Biquad::LowPass, [](float) { return 900.0f; },
                  [](float t) { return AttackDecay(t, 0.012f, 0.035f); }),
              at, amp, true);
        // The feathers' rustle comes 10 ms after the push of air, at a quarter of its level, and
        // takes the same random `amp` so that both layers of a beat vary together.
        MixIn(out,
              Noise(
                  0.06f, rng, Biquad::HighPass, [](float) { return 4000.0f; },
                  [](float t) { return AttackDecay(t, 0.005f, 0.02f); }),
              at + 0.01f, amp * 0.25f, true);
    }
    // No Finish() here: its fades would leave a dip at the seam each time the loop comes round.
    return out;
}

// One chirp: up and back down within `len`, with a flutter.
Buffer Chirp(float low, float high, float len) {
    // The half sine is zero at both ends, so the pitch starts and ends at `low` and peaks near
    // `high` half-way. Chirp(3000, 4600, 0.09f) is at about 4600 Hz after 0.045 s, give or take
    // the 60 Hz flutter. `len` must be above zero, since it divides.
    return Tone(
        len,
        [=](float t) {
            return low + (high - low) * std::sin(kPi * t / len) + 60 * std::sin(2 * kPi * 45 * t);
        },
        [=](float t) { return Swell(t, len); });
}

Buffer BirdCall1() {
    Buffer out(Samples(0.8f), 0.0f);
    MixIn(out, Chirp(3000, 4600, 0.09f), 0.01f);
    MixIn(out, Chirp(3200, 4800, 0.08f), 0.15f);
    MixIn(out, Chirp(2900, 4400, 0.1f), 0.29f);
    // The closing trill: chirps of 0.04 s every 0.05 s leave 10 ms between them. The last runs
    // from 0.66 to 0.70 s, inside the 0.8 s clip.
    for (int k = 0; k < 5; ++k)
        MixIn(out, Chirp(3900, 4500, 0.04f), 0.46f + 0.05f * static_cast<float>(k), 0.7f);
    return Finish(std::move(out));
}

// "Tee-yoo": a held note, then a falling glide.
Buffer BirdCall2() {
    Buffer out(Samples(0.75f), 0.0f);
    // The held note creeps up from 2600 to 2800 Hz over its 0.18 s. The length is repeated in the
    // envelopes below, so change them together.
    auto first = [](float t) { return 2600 + 200 * t / 0.18f; };
    MixIn(out, Tone(0.18f, first, [](float t) { return Swell(t, 0.18f); }), 0.02f);
    // An octave above the note at 0.15 of its level. It is computed from `first`, so it stays in
    // tune if the note is changed.
    MixIn(out,
          Tone(
              0.18f, [&](float t) { return 2 * first(t); },
              [](float t) { return 0.15f * Swell(t, 0.18f); }),
          0.02f);
    // Falls from 3000 to 2000 Hz with a vibrato of 40 Hz either way. It starts at 0.28 s, 0.08 s
    // after the first note ends, and is over by 0.60 s.
    auto glide = [](float t) { return 3000 - 1000 * t / 0.32f + 40 * std::sin(2 * kPi * 30 * t); };
    MixIn(out, Tone(0.32f, glide, [](float t) { return Swell(t, 0.32f); }), 0.28f);
    return Finish(std::move(out));
}

// A call voiced from a buzz `len` long: the buzz through a vowel's formants, some of the raw
// buzz for its edge, and a breath of band-passed noise as long as the buzz.
Buffer Voiced(const Buffer& buzz, float len, std::initializer_list<float> formants, float q,
              float edge, Rng& rng, float breathFreq, float breathTau, float breath) {
    // The formants go into a new buffer and leave `buzz` as it was, so the raw buzz can still be
    // mixed over them at the level `edge`.
    Buffer out = Formants(buzz, formants, q);
    MixIn(out, buzz, 0, edge);
    MixIn(out,
          Noise(
              len, rng, Biquad::BandPass, [=](float) { return breathFreq; },
              [=](float t) { return AttackDecay(t, 0.01f, breathTau); }),
          0, breath);
    return out;
}

Buffer Quack(Rng& rng, float f0) {
    const float len = 0.2f;
    // The pitch drops 70 Hz over the quack, so 270 ends at 200 Hz. The level steps down to 0.3 for
    // the last 20 ms, which closes the call abruptly; the 0.03 s fade below already covers that
    // step.
    Buffer src = Buzz(
        len, [=](float t) { return f0 - 70 * t / len; }, 30, 0.7f,
        [=](float t) { return AttackDecay(t, 0.01f, 0.1f) * (t < len - 0.02f ? 1.0f : 0.3f); });
    Buffer out = Voiced(src, len, {1000, 1650, 2700}, 5.0f, 0.15f, rng, 2000, 0.06f, 0.1f);
    FadeEdges(out, 0.002f, 0.03f);
    return out;
}

Buffer BirdCall3() {
    Rng rng(202);
    Buffer out(Samples(0.65f), 0.0f);
    MixIn(out, Quack(rng, 270), 0.01f);
    // The second quack is 20 Hz lower and a little softer. Its breath is different noise, because
    // the generator carries on from the first.
    MixIn(out, Quack(rng, 250), 0.26f, 0.9f);
    // Clipping follows the mix, so the louder first quack is driven harder than the second. The
    // fades in Finish() come last and still bring the edges down.
    SoftClip(out, 1.5f);
    return Finish(std::move(out));
}

Buffer FeatherPuff() {
    Rng rng(203);
    Buffer out(Samples(0.4f), 0.0f);
    // The band slides down from 2500 to 1975 Hz over the 0.35 s, so the puff dulls as it dies.
    MixIn(out,
          Noise(
              0.35f, rng, Biquad::BandPass, [](float t) { return 2500 - 1500 * t; },
              [](float t) { return AttackDecay(t, 0.004f, 0.06f); }, 0.7f),
          0);
    MixIn(out,
          Noise(
              0.15f, rng, Biquad::LowPass, [](float) { return 400.0f; },
              [](float t) { return AttackDecay(t, 0.002f, 0.03f); }),
          0, 0.8f);
    return Finish(std::move(out));
}

// The hit, heard at the gun: a dull thud of the body and a shiver of loose feathers.
Buffer BirdHit() {
    Rng rng(204);
    Buffer out(Samples(0.5f), 0.0f);
    // The pitch falls in a straight line, from 120 to about 73 Hz at 0.18 s. It would reach zero
    // at 0.46 s, so a longer thud needs a gentler slope.
    MixIn(out,
          Tone(
              0.18f, [](float t) { return 120 - 260 * t; },
              [](float t) { return AttackDecay(t, 0.002f, 0.05f); }),
          0, 0.9f);
    MixIn(out,
          Noise(
              0.12f, rng, Biquad::LowPass, [](float) { return 500.0f; },
              [](float t) { return AttackDecay(t, 0.001f, 0.025f); }),
          0, 0.8f);
    // The sine swings the level between 0.4 and 1.0, 38 times a second, which makes steady noise
    // shiver. The layer ends at 0.43 s, inside the 0.5 s clip.
    MixIn(out,
          Noise(
              0.4f, rng, Biquad::BandPass, [](float t) { return 4200 - 1800 * t; },
              [](float t) { return AttackDecay(t, 0.02f, 0.09f) * (0.7f + 0.3f * std::sin(2 * kPi * 38 * t)); },
              0.8f),
          0.03f, 0.6f);
    return Finish(std::move(out));
}

// "Kraa... kraa": a rasping, falling cry, rougher and lower than any song of the others.
Buffer Kraa(Rng& rng, float from) {
    const float len = 0.3f;
    // The pitch falls 220 Hz, from 720 to 500 in the first cry. The wobble of 25 Hz, 55 times a
    // second, is too fast to hear as vibrato and comes out as roughness.
    Buffer src = Buzz(
        len, [=](float t) { return from - 220 * t / len + 25 * std::sin(2 * kPi * 55 * t); }, 30, 0.5f,
        [=](float t) { return AttackDecay(t, 0.015f, 0.14f); });
    Buffer out = Voiced(src, len, {900, 1400, 2600}, 4.0f, 0.25f, rng, 2200, 0.1f, 0.2f);
    // Clipped harder than the quack, and before the fade, so that the edges still end quietly.
    SoftClip(out, 2.5f);
    FadeEdges(out, 0.003f, 0.05f);
    return out;
}

Buffer RedBirdCry() {
    Rng rng(205);
    // The cries fill 0.02 to 0.32 s and 0.42 to 0.72 s; the silence up to 1.9 s is the pause
    // before the loop repeats. Each cry fades its own edges, so the seam falls in silence and
    // needs no Finish().
    Buffer out(Samples(1.9f), 0.0f);
    MixIn(out, Kraa(rng, 720), 0.02f);
    MixIn(out, Kraa(rng, 680), 0.42f, 0.9f);
    return out;
}

Buffer Bark(Rng& rng, float from, float to) {
    const float len = 0.22f;
    // The pitch glides for 0.12 s and then holds: 480 to 300 passes 390 at 0.06 s. Without the min
    // it would go on down to 150 Hz by the end.
    Buffer src = Buzz(
        len, [=](float t) { return from + (to - from) * std::min(1.0f, t / 0.12f); }, 25, 1.0f,
        [](float t) { return AttackDecay(t, 0.012f, 0.07f); });
    Buffer out = Formants(src, {650, 1300, 2800}, 3.0f);
    MixIn(out,
          Noise(
              len, rng, Biquad::BandPass, [](float) { return 1500.0f; },
              [](float t) { return AttackDecay(t, 0.012f, 0.07f); }, 1.0f),
          0, 0.15f);
    FadeEdges(out, 0.002f, 0.04f);
    return out;
}

// "Woof-woof".
Buffer DogBark() {
    Rng rng(211);
    Buffer out(Samples(0.75f), 0.0f);
    MixIn(out, Bark(rng, 480, 300), 0.01f);
    MixIn(out, Bark(rng, 450, 280), 0.31f, 0.9f);
    SoftClip(out, 1.5f);
    // The room comes after the clipping, so the echoes are of the finished barks and are not
    // distorted again. The second bark ends at 0.53 s, which leaves 0.22 s for them.
    Room(out, 0.8f, 0.15f);
    return Finish(std::move(out));
}

// A gallop on grass: four paws a stride, four strides a loop, panting on each.
Buffer DogRun() {
    Rng rng(212);
    const float len = 1.0f, stride = len / 4;
    Buffer out(Samples(len), 0.0f);
    // Two quick pairs of falls, each 0.04 s apart. The last paw's noise ends 0.24 s into the 0.25
    // s stride, so strides don't run into each other and the final one ends at 0.99 s, before the
    // seam.
    const float paws[] = {0.0f, 0.04f, 0.12f, 0.16f};
    const float amps[] = {1.0f, 0.7f, 0.9f, 0.6f};
    for (int s = 0; s < 4; ++s) {
        float base = stride * static_cast<float>(s);
        for (int p = 0; p < 4; ++p) {
            // One random level for both the thud and the swish of grass, so a heavy step is heavy
            // in both.
            float a = amps[p] * rng.Range(0.8f, 1.0f);
            MixIn(out,
                  Noise(
                      0.08f, rng, Biquad::LowPass, [](float) { return 1200.0f; },
                      [](float t) { return AttackDecay(t, 0.003f, 0.02f); }),
                  base + paws[p], a, true);
            MixIn(out,
                  Noise(
                      0.06f, rng, Biquad::HighPass, [](float) { return 2500.0f; },
                      [](float t) { return AttackDecay(t, 0.002f, 0.025f); }),
                  base + paws[p], a * 0.3f, true);
        }
        MixIn(out,
              Noise(
                  0.12f, rng, Biquad::BandPass, [](float) { return 1800.0f; },
                  [](float t) { return Swell(t, 0.12f); }, 1.0f),
              base + 0.06f, 0.25f, true);
    }
    return out;
}

}  // namespace

// Each row gives the name, whether it loops, the peak Make() normalises to, the length in seconds
// and the maker. The length must match the buffer the maker returns: Shared() announces it before
// any samples exist.
void AddCreatureRecipes(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {kBirdFlap, true, 0.4f, 0.6f, BirdFlap},
                              {kBirdCall1, false, 0.6f, 0.8f, BirdCall1},
                              {kBirdCall2, false, 0.6f, 0.75f, BirdCall2},
                              {kBirdCall3, false, 0.6f, 0.65f, BirdCall3},
                              {kFeatherPuff, false, 0.45f, 0.4f, FeatherPuff},
                              {kBirdHit, false, 0.7f, 0.5f, BirdHit},
                              {kRedBirdCry, true, 0.55f, 1.9f, RedBirdCry},
                              {kDogBark, false, 0.75f, 0.75f, DogBark},
                              {kDogRun, true, 0.35f, 1.0f, DogRun},
                          });
}

}  // namespace ws::clips
