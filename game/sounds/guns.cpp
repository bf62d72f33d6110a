// Guns, their mechanics and what they throw: a shot is a bright crack, a noisy body whose
// brightness falls away, a low thump and an outdoor tail; mechanics are clicks and slides.
#include <algorithm>

#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {

// A burst of band-passed noise with two short tones beside it, off any simple ratio so that it
// sounds like metal and not like a note. `ring` sets only the tones: Clack(rng, 1200, 0.5f) adds
// 852 Hz at 0.5 and 1644 Hz at 0.3, while a ring of 0 leaves a dry tick.
Buffer Clack(Rng& rng, float freq, float ring) {
    Buffer b = Noise(
        0.06f, rng, Biquad::BandPass, [=](float) { return freq; },
        [](float t) { return AttackDecay(t, 0.0004f, 0.005f); }, 1.5f);
    // Raised before the tones are added, so `ring` is measured against the louder click.
    Gain(b, 2.5f);
    MixIn(b,
          Tone(
              0.08f, [=](float) { return freq * 0.71f; }, [](float t) { return Decay(t, 0.02f); }),
          0, ring);
    MixIn(b,
          Tone(
              0.06f, [=](float) { return freq * 1.37f; }, [](float t) { return Decay(t, 0.012f); }),
          0, ring * 0.6f);
    return b;
}

// Noise whose band climbs from 0.8 to 1.2 of `freq` as the part travels: 1400 goes from 1120 to
// 1680 Hz. `length` must be above zero, since it divides.
Buffer Slide(Rng& rng, float freq, float length) {
    return Noise(
        length, rng, Biquad::BandPass, [=](float t) { return freq * (0.8f + 0.4f * t / length); },
        [=](float t) { return Swell(t, length) * 0.6f; }, 1.2f);
}

// For one-shots. The fade-in is only half a millisecond, to keep the attack sharp, and the 30 ms
// fade-out stops a cut tail from clicking. The buffer is taken by value, so callers move theirs
// in. Loops must not pass through here, or they would dip at the seam.
Buffer Finish(Buffer b) {
    FadeEdges(b, 0.0005f, 0.03f);
    return b;
}

// Lays the motions on one timeline. `shape` means two things: a slide's length in seconds, or a
// clack's ring. All motions draw from one generator in list order, so moving or adding one changes
// the noise of those after it, even if their times stay the same.
Buffer Mechanism(uint32_t seed, float seconds, const std::vector<Motion>& motions) {
    Rng rng(seed);
    Buffer out(Samples(seconds), 0.0f);
    for (const Motion& m : motions)
        MixIn(out, m.slide ? Slide(rng, m.freq, m.shape) : Clack(rng, m.freq, m.shape), m.at,
              m.gain);
    return Finish(std::move(out));
}

// Adds four layers that all start at zero, then drives and places the sum. The layers may add up
// to well over 1: Make() normalises the clip afterwards, so the gains set the balance between
// layers and not the final loudness.
Buffer Gunshot(const Shot& s) {
    Rng rng(s.seed);
    Buffer out(Samples(s.length), 0.0f);
    MixIn(out,
          Noise(
              0.04f, rng, Biquad::HighPass, [&](float) { return s.crackCut; },
              [&](float t) { return Decay(t, s.crackTau); }),
          0, 1.2f);
    // The body. Its cut-off falls from `bright` towards `dark` with 0.7 of the loudness's time
    // constant, so the sound goes dull before it goes quiet. The rifle's drops from 9000 towards
    // 500 Hz.
    MixIn(out,
          Noise(
              s.length, rng, Biquad::LowPass,
              [&](float t) { return s.dark + (s.bright - s.dark) * Decay(t, s.bodyTau * 0.7f); },
              [&](float t) { return AttackDecay(t, 0.0008f, s.bodyTau); }),
          0, 1.4f);
    // The thump lasts six of its time constants, by when it has all but died and can stop without
    // a click: 0.36 s for the rifle, its pitch falling from 180 towards 55 Hz. Keep that within
    // `length`.
    MixIn(out,
          Tone(
              s.thumpTau * 6,
              [&](float t) { return s.thumpLo + (s.thumpHi - s.thumpLo) * Decay(t, 0.03f); },
              [&](float t) { return AttackDecay(t, 0.001f, s.thumpTau); }),
          0, s.thumpGain);
    // The tail swells in over 20 ms, behind the crack, and its decay scales with the clip: the
    // sniper's 1.8 s gives a time constant of 0.45 s.
    MixIn(out,
          Noise(
              s.length, rng, Biquad::LowPass, [](float) { return 700.0f; },
              [&](float t) { return AttackDecay(t, 0.02f, s.length * 0.25f); }),
          0, s.tailGain);
    // Driving the sum makes the layers squash one another, so they sound like one blast. The room
    // follows, so that its echoes are of the driven shot.
    SoftClip(out, s.drive);
    Room(out, s.roomSize, s.roomWet);
    return Finish(std::move(out));
}

namespace {


// clang-format off
//                     seed len    crack  tau     body    bright dark thump  lo  tau     gain  tail   room  wet    drive
const Shot kPistol    {11, 0.7f,  2500, 0.003f, 0.035f, 7000,  600, 220, 70, 0.04f,  0.6f, 0.10f, 0.8f, 0.25f, 2.0f};
// A second take has its own seed and slightly lower crack, brightness and thump, with a slightly
// longer body. Length, tail, room and drive stay equal, so the two alternate without sounding like
// different guns.
const Shot kPistol2   {12, 0.7f,  2300, 0.003f, 0.038f, 6500,  550, 200, 65, 0.04f,  0.6f, 0.10f, 0.8f, 0.25f, 2.0f};
const Shot kRifle     {21, 1.1f,  3000, 0.004f, 0.055f, 9000,  500, 180, 55, 0.06f,  0.8f, 0.18f, 1.1f, 0.3f,  2.5f};
const Shot kRifle2    {22, 1.1f,  2800, 0.004f, 0.06f,  8500,  480, 170, 52, 0.06f,  0.8f, 0.18f, 1.1f, 0.3f,  2.5f};
// The longest body and the lowest brightness of this table, which make a blunt boom.
const Shot kShotgun   {31, 1.3f,  1800, 0.005f, 0.09f,  5000,  350, 150, 45, 0.09f,  1.1f, 0.25f, 1.2f, 0.3f,  3.0f};
// The highest crack and brightness here, with the strongest tail and the largest room: a sharp
// report that hangs in the air.
const Shot kSniper    {41, 1.8f,  3500, 0.005f, 0.07f,  10000, 450, 160, 45, 0.08f,  1.0f, 0.30f, 1.6f, 0.4f,  3.0f};
const Shot kMachinegun{51, 0.45f, 2800, 0.003f, 0.03f,  8000,  600, 190, 60, 0.035f, 0.7f, 0.08f, 0.7f, 0.2f,  2.2f};
// The shortest and driest shot, so that rapid fire doesn't blur. Its thump lasts 0.15 s, half the
// clip.
const Shot kMinigun   {61, 0.3f,  3200, 0.002f, 0.02f,  7000,  700, 210, 70, 0.025f, 0.5f, 0.05f, 0.6f, 0.15f, 2.0f};
// clang-format on

Buffer ShotPistol() { return Gunshot(kPistol); }
// Each wrapper ties one table row to Gunshot(), because a recipe's maker is called without
// arguments.
Buffer ShotPistol2() { return Gunshot(kPistol2); }
Buffer ShotRifle() { return Gunshot(kRifle); }
Buffer ShotRifle2() { return Gunshot(kRifle2); }
Buffer ShotShotgun() { return Gunshot(kShotgun); }
Buffer ShotSniper() { return Gunshot(kSniper); }
Buffer ShotMachinegun() { return Gunshot(kMachinegun); }
Buffer ShotMinigun() { return Gunshot(kMinigun); }

// A launcher goes "thoomp": a hollow low pop and a click, hardly any crack.
Buffer ShotLauncher() {
    Rng rng(71);
    Buffer out(Samples(0.8f), 0.0f);
    // The hollow pop: the pitch drops from 230 towards 70 Hz.
    MixIn(out,
          Tone(
              0.4f, [](float t) { return 70 + 160 * Decay(t, 0.05f); },
              [](float t) { return AttackDecay(t, 0.004f, 0.08f); }),
          0, 1.0f);
    // The puff of gas, dulling from 1800 towards 300 Hz, faster than it fades.
    MixIn(out,
          Noise(
              0.3f, rng, Biquad::LowPass, [](float t) { return 300 + 1500 * Decay(t, 0.03f); },
              [](float t) { return AttackDecay(t, 0.002f, 0.05f); }),
          0, 0.8f);
    MixIn(out, Clack(rng, 2200, 0.2f), 0, 0.3f);
    SoftClip(out, 1.5f);
    Room(out, 1.0f, 0.25f);
    return Finish(std::move(out));
}

// Motor whine of the spinning barrels; the gun sets its pitch. Whole cycles of every
// partial fit the loop.
Buffer MinigunSpin() {
    Rng rng(72);
    const float len = 0.5f;
    // 180 Hz makes exactly 90 cycles in 0.5 s, and the 720 Hz tone below makes 360, so both meet
    // themselves at the seam. A length of 0.51 s would give 91.8 cycles and a click on every turn.
    Buffer out = Buzz(
        len, [](float) { return 180.0f; }, 8, 1.3f, [](float) { return 0.5f; });
    MixIn(out,
          Tone(
              len, [](float) { return 720.0f; }, [](float) { return 0.15f; }),
          0);
    // Noise has no cycle to fit, so it is made 0.1 s too long and the surplus is cross-faded away.
    // That brings it to the motor's 0.5 s before the two are mixed.
    Buffer hiss = Noise(
        len + 0.1f, rng, Biquad::BandPass, [](float) { return 3000.0f; },
        [](float) { return 0.15f; }, 1.0f);
    LoopCrossfade(hiss, 0.1f);
    MixIn(out, hiss, 0, 1.0f, true);
    return out;
}

Buffer FlameLoop() {
    Rng rng(73);
    const float len = 1.5f, x = 0.25f;
    // Slow sines move the cut-off between 350 and 850 Hz and the level between 0.4 and 1.0, so the
    // roar flickers. They don't complete whole cycles in 1.5 s; the extra `x` seconds are there to
    // hide that.
    Buffer roar = Noise(
        len + x, rng, Biquad::LowPass, [](float t) { return 600 + 250 * std::sin(7 * t); },
        [](float t) { return 0.7f + 0.3f * std::sin(11 * t) * std::sin(3 * t); });
    Buffer hiss = Noise(
        len + x, rng, Biquad::HighPass, [](float) { return 2500.0f; }, [](float) { return 0.08f; });
    MixIn(roar, hiss, 0);
    // Crackles: clacks with no ring, scattered over the loop.
    for (int k = 0; k < 18; ++k)
        MixIn(roar, Clack(rng, rng.Range(1500, 4000), 0.0f), rng.Range(0, len), 0.15f);
    // Done once, after every layer is in, so they all share one seam. It also takes the buffer
    // from 1.75 s back to the 1.5 s the recipe states.
    LoopCrossfade(roar, x);
    return roar;
}

Buffer KnifeSwing(uint32_t seed, float from, float to) {
    Rng rng(seed);
    const float len = 0.28f;
    // The pitch follows a swell 1.4 times as long as the clip, 0.392 s against 0.28 s. The
    // loudness is gone before the pitch is back at `from`, so the blade seems to pass by and not
    // to return.
    return Finish(Noise(
        len, rng, Biquad::BandPass,
        [=](float t) { return from + (to - from) * Swell(t, len * 1.4f); },
        [=](float t) { return Swell(t, len); }, 2.0f));
}
Buffer KnifeSwing1() { return KnifeSwing(74, 900, 3200); }
Buffer KnifeSwing2() { return KnifeSwing(75, 1200, 2600); }

// Pull back, push forward.
Buffer Pump() {
    // Each stroke is a slide stopped by a clack. The clack lands just before the slide ends (0.12
    // against 0.14 s, then 0.33 against 0.34 s), so there is no gap between movement and stop.
    return Mechanism(81, 0.55f,
                     {SlideAt(0.02f, 1400, 0.12f, 0.5f), ClackAt(0.12f, 2600),
                      SlideAt(0.24f, 1600, 0.1f, 0.5f), ClackAt(0.33f, 2100, 0.4f)});
}

// Magazine released and pulled, a fresh one seated, the bolt worked.
Buffer Reload() {
    // Mixed by hand and not through Mechanism(), because the seating magazine needs a tone and a
    // Motion can only be a slide or a clack.
    Rng rng(82);
    Buffer out(Samples(1.3f), 0.0f);
    MixIn(out, Clack(rng, 3500, 0.2f), 0.05f, 0.5f);
    MixIn(out, Slide(rng, 1800, 0.16f), 0.1f, 0.6f);
    MixIn(out, Slide(rng, 1500, 0.2f), 0.4f, 0.4f);
    MixIn(out, Clack(rng, 1200, 0.5f), 0.62f, 1.0f);
    // A low thud at the same moment as the 0.62 s clack gives the magazine its weight. Move the
    // two together.
    MixIn(out,
          Tone(
              0.12f, [](float) { return 260.0f; }, [](float t) { return Decay(t, 0.03f); }),
          0.62f, 0.5f);
    MixIn(out, Slide(rng, 2000, 0.1f), 0.86f, 0.5f);
    MixIn(out, Clack(rng, 2400), 1.0f, 0.9f);
    return Finish(std::move(out));
}

// The feed cover opens, a belt rattles in, the cover shuts and the bolt goes home.
Buffer ReloadBelt() {
    Rng rng(83);
    Buffer out(Samples(1.75f), 0.0f);
    MixIn(out, Clack(rng, 1800, 0.4f), 0.05f);
    float t = 0.3f;
    // Links tick at uneven steps of 0.03 to 0.055 s. The thirteen steps from the first to the last
    // put the fourteenth tick between 0.69 and about 1.02 s, always before the cover shuts at 1.2
    // s. More links or longer steps could run past it.
    for (int k = 0; k < 14; ++k) {
        MixIn(out, Clack(rng, rng.Range(2500, 4200), 0.15f), t, rng.Range(0.2f, 0.4f));
        t += rng.Range(0.03f, 0.055f);
    }
    MixIn(out, Clack(rng, 1500, 0.5f), 1.2f);
    MixIn(out, Slide(rng, 1900, 0.1f), 1.35f, 0.5f);
    MixIn(out, Clack(rng, 2300), 1.47f, 0.9f);
    return Finish(std::move(out));
}

// The click starts 5 ms in, clear of the half-millisecond fade-in, which would otherwise blunt it.
Buffer Empty() { return Mechanism(84, 0.15f, {ClackAt(0.005f, 4200, 0.25f)}); }

// A brass case bouncing: each bounce rings a few inharmonic partials of a short tube.
Buffer Shell(uint32_t seed, float base) {
    Rng rng(seed);
    Buffer out(Samples(0.55f), 0.0f);
    // The gaps shrink from 0.11 to 0.035 s, as a bouncing case spends less time in the air each
    // time.
    const float times[] = {0.0f, 0.11f, 0.19f, 0.245f, 0.28f};
    float amp = 1.0f;
    for (float at : times) {
        // Each bounce strikes a slightly different spot, so its pitch strays by up to 3%.
        float f = base * rng.Range(0.97f, 1.03f);
        // Higher partials are softer, by `amp / ratio`, and die sooner. The top one is the limit
        // on `base`: 3500 gives 18900 Hz, still under half the 44.1 kHz rate even when 3% sharp,
        // but a base above about 3960 could pass it and fold back as a false tone.
        for (auto [ratio, tau] : {std::pair{1.0f, 0.05f}, {2.76f, 0.03f}, {5.4f, 0.018f}})
            MixIn(out,
                  Tone(
                      0.15f, [f, ratio = ratio](float) { return f * ratio; },
                      [tau = tau](float t) { return Decay(t, tau); }),
                  at + 0.002f, amp / ratio);
        MixIn(out,
              Noise(
                  0.01f, rng, Biquad::HighPass, [](float) { return 5000.0f; },
                  [](float t) { return Decay(t, 0.002f); }),
              at, amp * 0.5f);
        // Bounce levels run 1, 0.55, 0.30, 0.17 and 0.09.
        amp *= 0.55f;
    }
    return Finish(std::move(out));
}
Buffer Shell1() { return Shell(91, 3100); }
Buffer Shell2() { return Shell(92, 3500); }
Buffer Shell3() { return Shell(93, 2800); }

// The pin, then the arm's whoosh.
Buffer GrenadeThrow() {
    Rng rng(94);
    Buffer out(Samples(0.5f), 0.0f);
    MixIn(out, Clack(rng, 3200, 0.4f), 0.0f, 0.35f);
    // The band rises from 500 towards 1800 Hz and back along with the loudness, so the arm seems
    // to speed up and slow down. It ends at 0.46 s, inside the 0.5 s clip.
    MixIn(out,
          Noise(
              0.36f, rng, Biquad::BandPass, [](float t) { return 500 + 1300 * Swell(t, 0.36f); },
              [](float t) { return Swell(t, 0.36f); }, 1.2f),
          0.1f, 1.0f);
    return Finish(std::move(out));
}

// A crack, a deep boom with a sub-bass drop, debris falling back, and a long rumble.
Buffer Explosion(uint32_t seed, float tau, float debris) {
    // `tau` is how long the boom holds and `debris` the level of the falling pieces; the rest is
    // common to all the explosions.
    Rng rng(seed);
    const float len = 2.8f;
    Buffer out(Samples(len), 0.0f);
    MixIn(out,
          Noise(
              0.08f, rng, Biquad::HighPass, [](float) { return 900.0f; },
              [](float t) { return Decay(t, 0.012f); }),
          0, 0.8f);
    MixIn(out,
          Noise(
              len, rng, Biquad::LowPass, [](float t) { return 150 + 900 * Decay(t, 0.12f); },
              [=](float t) { return AttackDecay(t, 0.004f, tau); }),
          0, 2.0f);
    // The sub-bass drops from 87 towards 32 Hz.
    MixIn(out,
          Tone(
              1.5f, [](float t) { return 32 + 55 * Decay(t, 0.1f); },
              [](float t) { return AttackDecay(t, 0.003f, 0.35f); }),
          0, 0.9f);
    // The rumble takes 0.12 s to rise, so it comes up from under the boom and does not thicken the
    // crack.
    MixIn(out,
          Noise(
              len, rng, Biquad::LowPass, [](float) { return 220.0f; },
              [](float t) { return AttackDecay(t, 0.12f, 0.8f); }),
          0, 0.7f);
    for (int k = 0; k < 40; ++k) {
        // The product of two random numbers leans towards zero, so the times average about 0.43 s
        // within 0.1 to 1.4 s. The gain below falls to nothing at 1.4 s: with `debris` at 0.12, a
        // piece at 0.4 s gets 0.12. Raise the 1.3 only together with that 1.4, or late pieces get
        // a negative gain.
        float at = 0.1f + 1.3f * rng.Uniform() * rng.Uniform();  // denser early
        MixIn(out, Clack(rng, rng.Range(900, 3500), 0.1f), at, debris * (1.4f - at));
    }
    SoftClip(out, 2.0f);
    Room(out, 1.6f, 0.35f);
    return Finish(std::move(out));
}
// The takes differ in character as well as seed: the second has the longest boom and least debris,
// the third the shortest boom and most.
Buffer Explosion1() { return Explosion(101, 0.45f, 0.12f); }
Buffer Explosion2() { return Explosion(102, 0.6f, 0.08f); }
Buffer Explosion3() { return Explosion(103, 0.35f, 0.16f); }

// Something heavy hit: a dull low knock.
Buffer Impact(uint32_t seed, float pitch) {
    Rng rng(seed);
    Buffer out(Samples(0.3f), 0.0f);
    // The pitch starts at `pitch` and settles at 0.6 of it, so 140 sinks to 84 Hz. The quick drop
    // is heard as a knock and not as a note.
    MixIn(out,
          Tone(
              0.25f, [=](float t) { return pitch * (0.6f + 0.4f * Decay(t, 0.02f)); },
              [](float t) { return AttackDecay(t, 0.002f, 0.05f); }),
          0, 1.0f);
    MixIn(out,
          Noise(
              0.2f, rng, Biquad::LowPass, [](float) { return 900.0f; },
              [](float t) { return AttackDecay(t, 0.001f, 0.025f); }),
          0, 1.2f);
    return Finish(std::move(out));
}
Buffer Impact1() { return Impact(111, 140); }
Buffer Impact2() { return Impact(112, 110); }
Buffer Impact3() { return Impact(113, 170); }

// The bow creaks as it is drawn; the string twangs and the arrow hisses away.
Buffer BowDraw() {
    Rng rng(121);
    const float len = 0.75f;
    Buffer creak(Samples(len), 0.0f);
    float t = 0.02f;
    while (t < len - 0.05f) {  // a stick-slip creak: ticks whose rate rises with the pull
        MixIn(creak,
              Noise(
                  0.02f, rng, Biquad::BandPass, [](float) { return 650.0f; },
                  [](float x) { return Decay(x, 0.004f); }, 3.0f),
              t, 0.4f + 0.6f * t / len);
        // The step shrinks from about 0.03 s at the start to about 0.013 s near the end, plus up
        // to 6 ms at random. It must stay above zero for the loop to end. Stopping at 0.70 s
        // leaves room for the last 20 ms tick.
        t += 0.03f - 0.018f * t / len + rng.Range(0, 0.006f);
    }
    // A faint rising hiss under the ticks, for the strain of the limbs between them.
    MixIn(creak,
          Noise(
              len, rng, Biquad::BandPass, [=](float x) { return 1200 + 800 * x / len; },
              [=](float x) { return 0.15f * Swell(x, len); }, 1.5f),
          0);
    return Finish(std::move(creak));
}

Buffer BowRelease() {
    Rng rng(122);
    Buffer out(Samples(0.9f), 0.0f);
    Buffer twang = Pluck(98, 0.85f, rng, 0.993f, 0.8f);
    // Only the string is dulled, before it is mixed, so the arrow's hiss keeps its high end.
    Filter(twang, Biquad(Biquad::LowPass, 2500));
    MixIn(out, twang, 0, 1.0f);
    // The hiss falls from 3000 to 1800 Hz in its 0.2 s as the arrow leaves. On this slope it would
    // reach zero at 0.5 s, so lengthening it means changing the slope as well.
    MixIn(out,
          Noise(
              0.2f, rng, Biquad::BandPass, [](float t) { return 3000 - 6000 * t; },
              [](float t) { return Swell(t, 0.2f); }, 1.5f),
          0.01f, 0.5f);
    MixIn(out,
          Tone(
              0.1f, [](float) { return 120.0f; },
              [](float t) { return AttackDecay(t, 0.001f, 0.02f); }),
          0, 0.6f);
    return Finish(std::move(out));
}

Buffer BowNock() {
    Rng rng(123);
    Buffer out(Samples(0.25f), 0.0f);
    MixIn(out, Slide(rng, 2200, 0.1f), 0, 0.4f);
    // The clack comes exactly where the 0.1 s slide ends: the arrow meets the string.
    MixIn(out, Clack(rng, 900, 0.3f), 0.1f, 0.8f);
    return Finish(std::move(out));
}

}  // namespace

// The stated length must equal the maker's own. For shots it repeats the `length` in their table
// row, so change both; for loops it is the length after the cross-fade.
void AddGunRecipes(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {kShotPistol, false, 0.9f, 0.7f, ShotPistol},
                              {kShotPistol2, false, 0.9f, 0.7f, ShotPistol2},
                              {kShotRifle, false, 0.95f, 1.1f, ShotRifle},
                              {kShotRifle2, false, 0.95f, 1.1f, ShotRifle2},
                              {kShotShotgun, false, 0.95f, 1.3f, ShotShotgun},
                              {kShotSniper, false, 0.95f, 1.8f, ShotSniper},
                              {kShotMachinegun, false, 0.9f, 0.45f, ShotMachinegun},
                              {kShotMinigun, false, 0.85f, 0.3f, ShotMinigun},
                              {kShotLauncher, false, 0.9f, 0.8f, ShotLauncher},
                              {kMinigunSpin, true, 0.35f, 0.5f, MinigunSpin},
                              {kFlameLoop, true, 0.6f, 1.5f, FlameLoop},
                              {kKnifeSwing1, false, 0.5f, 0.28f, KnifeSwing1},
                              {kKnifeSwing2, false, 0.5f, 0.28f, KnifeSwing2},
                              {kPump, false, 0.7f, 0.55f, Pump},
                              {kReload, false, 0.6f, 1.3f, Reload},
                              {kReloadBelt, false, 0.6f, 1.75f, ReloadBelt},
                              {kEmpty, false, 0.5f, 0.15f, Empty},
                              {kShell1, false, 0.3f, 0.55f, Shell1},
                              {kShell2, false, 0.3f, 0.55f, Shell2},
                              {kShell3, false, 0.3f, 0.55f, Shell3},
                              {kGrenadeThrow, false, 0.5f, 0.5f, GrenadeThrow},
                              {kExplosion1, false, 0.97f, 2.8f, Explosion1},
                              {kExplosion2, false, 0.97f, 2.8f, Explosion2},
                              {kExplosion3, false, 0.97f, 2.8f, Explosion3},
                              {kImpact1, false, 0.6f, 0.3f, Impact1},
                              {kImpact2, false, 0.6f, 0.3f, Impact2},
                              {kImpact3, false, 0.6f, 0.3f, Impact3},
                              {kBowDraw, false, 0.5f, 0.75f, BowDraw},
                              {kBowRelease, false, 0.8f, 0.9f, BowRelease},
                              {kBowNock, false, 0.5f, 0.25f, BowNock},
                          });
}

}  // namespace ws::clips
