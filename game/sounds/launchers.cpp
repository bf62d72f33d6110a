// The bow's reload and dry pluck, and the launchers' shots, reloads and dry triggers: the
// crossbow's snap and crank, the rocket's whoosh, the pulser's falling zap and hum, the slug
// gun's deep boom, the detonator's beeps. Each weapon sounds like no other.
#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {

namespace {

// A pitched dry click: what each launcher does with nothing loaded.
Buffer DryClick(uint32_t seed, float freq, float ring) {
    // The length is fixed at 0.2 s whatever the ring, and the recipes of the clips built on this
    // list the same 0.2.
    return Mechanism(seed, 0.2f, {ClackAt(0, freq, ring)});
}

// Hands at work: slides and clacks at the given times and pitches.
Buffer Handling(uint32_t seed, float length, std::initializer_list<float> slides,
                std::initializer_list<float> clacks, float pitch) {
    // Slides go in first, then clacks, so the list need not be in time order: SlugReload yields
    // starts of 0.35, 0, 0.7 and 1.15. Each motion carries its own start time.
    std::vector<Motion> motions;
    // Slides are pitched 1.6 times above the clacks, so one pitch argument moves the whole weapon:
    // 700 gives slides at 1120.
    for (float at : slides) motions.push_back(SlideAt(at, pitch * 1.6f, 0.18f, 0.5f));
    for (float at : clacks) motions.push_back(ClackAt(at, pitch, 0.4f, 0.9f));
    return Mechanism(seed, length, motions);
}

Buffer BowQuiver() {
    Rng rng(301);
    // The five rattles start from 0.05 to 0.33 s, 0.07 apart, and climb from 1400 to 2000. The
    // slide at 0.4 and the nock at 0.8 follow after them.
    Buffer out(Samples(1.0f), 0.0f);
    // Arrows rattling in the quiver, then the nock on the string.
    for (int i = 0; i < 5; ++i) MixIn(out, Clack(rng, 1400 + 150.0f * static_cast<float>(i), 0.15f), 0.05f + 0.07f * i, 0.35f);
    MixIn(out, Slide(rng, 2600, 0.3f), 0.4f, 0.5f);
    MixIn(out, Clack(rng, 900, 0.3f), 0.8f, 0.8f);
    return Finish(std::move(out));
}

Buffer BowEmpty() {
    Rng rng(302);
    Buffer out = Pluck(130, 0.3f, rng, 0.98f, 0.3f);
    // Taking off the top above about 1200 Hz leaves the pluck dull beside the crossbow's snap,
    // which is not filtered.
    Filter(out, Biquad(Biquad::LowPass, 1200));
    return Finish(std::move(out));
}

Buffer CrossbowShot() {
    Rng rng(311);
    Buffer out(Samples(0.7f), 0.0f);
    Buffer snap = Pluck(160, 0.6f, rng, 0.985f, 0.9f);
    MixIn(out, snap, 0, 1.0f);
    MixIn(out, Clack(rng, 600, 0.5f), 0, 1.0f);
    // The whoosh falls from 4000 to 2200 Hz over its 0.15 s. The line would reach zero at a third
    // of a second, so a much longer whoosh needs a gentler slope.
    MixIn(out,
          Noise(
              0.15f, rng, Biquad::BandPass, [](float t) { return 4000 - 12000 * t; },
              [](float t) { return Swell(t, 0.15f); }, 2.0f),
          0.02f, 0.4f);
    return Finish(std::move(out));
}
// Three cranks 0.3 s apart, then two clacks as the string locks; the last starts at 1.05, leaving
// it 0.15 s to ring.
Buffer CrossbowReload() { return Handling(312, 1.2f, {0.0f, 0.3f, 0.6f}, {0.9f, 1.05f}, 700); }
Buffer CrossbowEmpty() { return DryClick(313, 500, 0.2f); }

Buffer RocketLaunch() {
    Rng rng(321);
    Buffer out(Samples(1.6f), 0.0f);
    MixIn(out,
          Tone(
              0.5f, [](float t) { return 70.0f - 30 * t; },
              [](float t) { return AttackDecay(t, 0.002f, 0.12f); }),
          0, 1.0f);
    // The added 300 is a floor for the cutoff: as the decay dies away the roar darkens to a rumble
    // instead of closing up entirely.
    MixIn(out,
          Noise(
              1.5f, rng, Biquad::LowPass, [](float t) { return 5000 * Decay(t, 0.5f) + 300; },
              [](float t) { return AttackDecay(t, 0.01f, 0.5f); }),
          0, 1.2f);
    // Clipping comes before the room, so the thump and roar are driven together as one blast and
    // the room then works on the driven sound. Swapped, the room's tail would be clipped too.
    SoftClip(out, 1.5f);
    Room(out, 0.5f, 0.3f);
    return Finish(std::move(out));
}
Buffer RocketReload() { return Handling(322, 1.6f, {0.1f, 0.7f}, {0.5f, 1.3f}, 380); }
Buffer RocketEmpty() { return DryClick(323, 300, 0.6f); }

Buffer PulseShot() {
    // The zap is the base buffer, so its 0.45 s sets the clip's length and the 0.35 s buzz fits
    // inside. The zap drops towards 200 Hz while the buzz creeps up from 110 to 124.
    Buffer out = Tone(
        0.45f, [](float t) { return 1800.0f * Decay(t, 0.12f) + 200; },
        [](float t) { return AttackDecay(t, 0.002f, 0.15f); });
    MixIn(out,
          Buzz(
              0.35f, [](float t) { return 110.0f + 40 * t; }, 12, 0.7f,
              [](float t) { return AttackDecay(t, 0.005f, 0.1f); }),
          0, 0.5f);
    Room(out, 0.3f, 0.25f);
    return Finish(std::move(out));
}
Buffer PulseReload() {
    // The charge: a hum climbing to a ready chirp.
    Buffer out = Buzz(
        1.2f, [](float t) { return 80.0f + 200 * t; }, 10, 0.8f, [](float t) { return 0.3f + 0.5f * t; });
    MixIn(out,
          Tone(
              0.12f, [](float) { return 2200.0f; }, [](float t) { return AttackDecay(t, 0.002f, 0.04f); }),
          1.0f, 0.6f);
    return Finish(std::move(out));
}
Buffer PulseEmpty() {
    // The same kind of hum as the reload, but held at 60 Hz and dying at once, so it never climbs
    // to a charge.
    Buffer out = Buzz(
        0.25f, [](float) { return 60.0f; }, 8, 0.6f, [](float t) { return Decay(t, 0.08f); });
    return Finish(std::move(out));
}

Buffer SlugShot() {
    Rng rng(341);
    Buffer out(Samples(1.8f), 0.0f);
    // The pitch drops very fast on to 55 Hz: the 0.02 decay is far shorter than the 0.18 of the
    // level, so the drop is heard as the punch and the rest as a steady boom.
    MixIn(out,
          Tone(
              0.6f, [](float t) { return 55.0f + 60 * Decay(t, 0.02f); },
              [](float t) { return AttackDecay(t, 0.001f, 0.18f); }),
          0, 1.3f);
    MixIn(out,
          Noise(
              1.6f, rng, Biquad::LowPass, [](float t) { return 2500 * Decay(t, 0.15f) + 250; },
              [](float t) { return AttackDecay(t, 0.001f, 0.3f); }),
          0, 1.1f);
    // Driven harder than the rocket, 2.0 against 1.5, and again before the room so that the tail
    // is left unclipped.
    SoftClip(out, 2.0f);
    Room(out, 0.8f, 0.35f);
    return Finish(std::move(out));
}
Buffer SlugReload() { return Handling(342, 1.4f, {0.35f}, {0.0f, 0.7f, 1.15f}, 450); }
Buffer SlugEmpty() { return DryClick(343, 650, 0.5f); }

Buffer Beeps(uint32_t, std::initializer_list<float> at, float freq, float length) {
    Buffer out(Samples(length), 0.0f);
    // Each beep holds full level for 0.08 s, then is silent for the last 0.01 of its tone. Starts
    // closer than 0.08 s would overlap and add up; RemoterDetonate's 0.12 spacing leaves gaps of
    // 0.04.
    for (float t0 : at)
        MixIn(out,
              Tone(
                  0.09f, [=](float) { return freq; }, [](float t) { return t < 0.08f ? 1.0f : 0.0f; }),
              t0, 0.6f);
    return Finish(std::move(out));
}
Buffer RemoterPlace() {
    Rng rng(351);
    Buffer out(Samples(0.5f), 0.0f);
    MixIn(out, Clack(rng, 300, 0.2f), 0, 1.0f);  // the bomb set down
    // Beeps returns a whole clip with its leading silence, so it is laid in at 0 and the beep
    // still sounds at 0.25 s, after the clack. Its gain of 0.7 comes on top of the 0.6 inside
    // Beeps.
    MixIn(out, Beeps(0, {0.25f}, 1500, 0.4f), 0, 0.7f);
    return Finish(std::move(out));
}
Buffer RemoterDetonate() { return Beeps(352, {0.0f, 0.12f, 0.24f}, 2400, 0.4f); }
Buffer RemoterReload() { return Handling(353, 0.9f, {0.1f}, {0.5f}, 1100); }
// One low beep at 400 Hz, against three at 2400 for the detonation, so a refusal cannot be taken
// for a trigger.
Buffer RemoterEmpty() { return Beeps(354, {0.0f}, 400, 0.2f); }

}  // namespace

void AddLauncherRecipes(std::vector<Recipe>& out) {
    // The flag is false throughout, as none of these clips is crossfaded into a loop. The fourth
    // value repeats the length each maker builds, such as 1.8 for SlugShot, so change both
    // together. Entries are added after whatever the list already holds.
    out.insert(out.end(), {
                              {kBowQuiver, false, 0.5f, 1.0f, BowQuiver},
                              {kBowEmpty, false, 0.4f, 0.3f, BowEmpty},
                              {kCrossbowShot, false, 0.8f, 0.7f, CrossbowShot},
                              {kCrossbowReload, false, 0.6f, 1.2f, CrossbowReload},
                              {kCrossbowEmpty, false, 0.5f, 0.2f, CrossbowEmpty},
                              {kRocketLaunch, false, 0.95f, 1.6f, RocketLaunch},
                              {kRocketReload, false, 0.6f, 1.6f, RocketReload},
                              {kRocketEmpty, false, 0.5f, 0.2f, RocketEmpty},
                              {kPulseShot, false, 0.8f, 0.45f, PulseShot},
                              {kPulseReload, false, 0.5f, 1.2f, PulseReload},
                              {kPulseEmpty, false, 0.4f, 0.25f, PulseEmpty},
                              {kSlugShot, false, 0.97f, 1.8f, SlugShot},
                              {kSlugReload, false, 0.6f, 1.4f, SlugReload},
                              {kSlugEmpty, false, 0.5f, 0.2f, SlugEmpty},
                              {kRemoterPlace, false, 0.6f, 0.5f, RemoterPlace},
                              {kRemoterDetonate, false, 0.6f, 0.4f, RemoterDetonate},
                              {kRemoterReload, false, 0.5f, 0.9f, RemoterReload},
                              {kRemoterEmpty, false, 0.4f, 0.2f, RemoterEmpty},
                          });
}

}  // namespace ws::clips
