// The interface and small props: ticks and clicks, bright bell tones for coins and rewards,
// and a heavy door.
#include <utility>

#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {
namespace {

Buffer Tick(float freq, float tau, float len) {
    // The seed is the pitch cut to a whole number, so the pitches 1800, 1100 and 1650 seed three
    // different bursts, each the same on every build.
    Rng rng(static_cast<uint32_t>(freq));
    Buffer out(Samples(len), 0.0f);
    MixIn(out,
          Tone(
              len, [=](float) { return freq; }, [=](float t) { return Decay(t, tau); }),
          0.001f);
    MixIn(out,
          Noise(
              0.02f, rng, Biquad::HighPass, [](float) { return 3000.0f; },
              [](float t) { return Decay(t, 0.003f); }),
          0.001f, 0.5f);
    return Finish(std::move(out));
}
Buffer UiClick() { return Tick(1800, 0.012f, 0.09f); }
Buffer WheelRow() { return Tick(1100, 0.015f, 0.08f); }
Buffer WheelItem() { return Tick(1650, 0.01f, 0.07f); }

Buffer UiSwipe() {
    Rng rng(401);
    // The band's centre climbs in a straight line from 800 to 3000 Hz, passing 1900 at 0.125 s.
    // The 0.25 in the sweep is the clip's length, so the two must change together.
    return Finish(Noise(
        0.25f, rng, Biquad::BandPass, [](float t) { return 800 + 2200 * t / 0.25f; },
        [](float t) { return Swell(t, 0.24f); }, 1.5f));
}

Buffer WeaponSwitch() {
    Rng rng(402);
    Buffer out(Samples(0.32f), 0.0f);
    MixIn(out, Clack(rng, 2000, 0.4f), 0.005f);
    MixIn(out, Slide(rng, 1700, 0.12f), 0.05f, 0.5f);
    MixIn(out, Clack(rng, 2800, 0.4f), 0.18f, 0.8f);
    return Finish(std::move(out));
}

// A struck bell: a few partials, the higher ones dying sooner.
Buffer Bell(float freq, float tau, float len) {
    Buffer out(Samples(len), 0.0f);
    // Only the first entry spells out std::pair: it fixes the element type for the rest. Dividing
    // tau by the ratio makes high partials die sooner: with tau 0.25 the octave gets 0.125 and the
    // 4.2 partial about 0.06.
    for (auto [ratio, amp] : {std::pair{1.0f, 1.0f}, {2.0f, 0.4f}, {3.0f, 0.2f}, {4.2f, 0.1f}})
        MixIn(out,
              Tone(
                  len, [freq, ratio = ratio](float) { return freq * ratio; },
                  [tau, ratio = ratio](float t) { return AttackDecay(t, 0.002f, tau / ratio); }),
              0, amp);
    // Returned without Finish, because the callers mix several bells and finish the whole once.
    return out;
}

Buffer Coin() {
    Buffer out(Samples(0.6f), 0.0f);
    // This note runs to 0.101 s, so it overlaps the start of the second at 0.08 by about 0.02 s.
    MixIn(out, Bell(Midi(83), 0.06f, 0.1f), 0.001f, 0.8f);  // B5
    MixIn(out, Bell(Midi(88), 0.25f, 0.5f), 0.08f);         // E6
    return Finish(std::move(out));
}

Buffer Reward() {
    Buffer out(Samples(1.4f), 0.0f);
    const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    // Notes start at 0.001, 0.091, 0.181 and 0.271 s. The last rings for 1.0 s and ends at 1.271,
    // inside the 1.4 s buffer.
    for (int k = 0; k < 4; ++k)
        MixIn(out, Bell(Midi(notes[k]), k == 3 ? 0.6f : 0.25f, k == 3 ? 1.0f : 0.4f),
              0.001f + 0.09f * static_cast<float>(k), 0.8f);
    MixIn(out,
          Tone(
              0.9f, [](float) { return Midi(108); },
              [](float t) {
                  // The sine swings the factor between 0.2 and 1.0 nine times a second, so the
                  // shimmer never quite cuts out.
                  return 0.08f * Swell(t, 0.9f) * (0.6f + 0.4f * std::sin(2 * kPi * 9 * t));
              }),
          0.3f);
    Room(out, 0.8f, 0.25f);
    return Finish(std::move(out));
}

// A heavy door sliding: rumble, scrape and a slow creak, as a loop.
Buffer DoorMove() {
    Rng rng(403);
    // Each layer is rendered for len + x, 1.8 s; the extra 0.2 s is what the crossfade uses to
    // join the end to the start, leaving the 1.6 s listed in the recipe.
    const float len = 1.6f, x = 0.2f;
    Buffer out = Noise(
        len + x, rng, Biquad::LowPass, [](float) { return 250.0f; }, [](float) { return 0.8f; });
    MixIn(out,
          Noise(
              len + x, rng, Biquad::BandPass, [](float) { return 700.0f; },
              [](float t) { return 0.25f * (0.6f + 0.4f * std::sin(2 * kPi * 2.5f * t)); }, 2.0f),
          0);
    // The rates fit the loop: in 1.6 s the 55 Hz buzz makes 88 cycles, its swell 2 and the
    // scrape's swell 4. Whole numbers keep them in step across the join, so a new length or rate
    // should keep them whole.
    Buffer creak = Buzz(
        len + x, [](float) { return 55.0f; }, 20, 0.6f,
        [](float t) { return 0.3f * (0.5f + 0.5f * std::sin(2 * kPi * 1.25f * t)); });
    // Filtered before mixing, so the rumble and scrape keep their own bands.
    Filter(creak, Biquad(Biquad::BandPass, 900, 2.0f));
    MixIn(out, creak, 0);
    LoopCrossfade(out, x);
    return out;
}

Buffer DoorAction() {
    Rng rng(404);
    Buffer out(Samples(0.45f), 0.0f);
    MixIn(out, Clack(rng, 1500, 0.5f), 0.005f);
    MixIn(out,
          Tone(
              0.3f, [](float) { return 180.0f; },
              [](float t) { return AttackDecay(t, 0.002f, 0.08f); }),
          0.005f, 0.7f);
    MixIn(out,
          Tone(
              0.4f, [](float) { return 2300.0f; }, [](float t) { return Decay(t, 0.1f); }),
          0.005f, 0.1f);
    return Finish(std::move(out));
}

}  // namespace

void AddInterfaceRecipes(std::vector<Recipe>& out) {
    // Entries hold the functions themselves, so nothing is synthesized here. The flag is true only
    // for the clip built with LoopCrossfade. Lengths follow the makers: UiClick's 0.091 is a 0.09
    // s tone started at 0.001.
    out.insert(out.end(), {
                              {kUiClick, false, 0.4f, 0.091f, UiClick},
                              {kUiSwipe, false, 0.35f, 0.25f, UiSwipe},
                              {kWheelRow, false, 0.35f, 0.081f, WheelRow},
                              {kWheelItem, false, 0.3f, 0.071f, WheelItem},
                              {kWeaponSwitch, false, 0.5f, 0.32f, WeaponSwitch},
                              {kCoin, false, 0.5f, 0.6f, Coin},
                              {kReward, false, 0.55f, 1.4f, Reward},
                              {kDoorMove, true, 0.45f, 1.6f, DoorMove},
                              {kDoorAction, false, 0.6f, 0.45f, DoorAction},
                          });
}

}  // namespace ws::clips
