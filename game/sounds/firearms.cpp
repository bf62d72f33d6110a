// The firearm family's own sounds: the heavier shots of the revolver, the blaster and the
// Thumper, and the mechanics each is known by: a cartridge pushed into a chamber, a shell
// pushed into a tube, a bolt worked, the barrels broken open, the shield raised.
#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {

namespace {

// clang-format off
//                   seed len    crack  tau     body    bright dark thump  lo  tau     gain  tail   room  wet    drive
const Shot kRevolver{211, 1.0f,  2200, 0.004f, 0.05f,  7500,  520, 190, 58, 0.055f, 0.9f, 0.16f, 1.0f, 0.3f,  2.6f};
const Shot kBlaster {221, 1.2f,  1500, 0.006f, 0.1f,   4200,  300, 130, 40, 0.1f,   1.3f, 0.22f, 1.1f, 0.3f,  3.4f};
const Shot kThumper {231, 1.5f,  1300, 0.006f, 0.12f,  3800,  280, 120, 38, 0.12f,  1.4f, 0.3f,  1.3f, 0.35f, 3.6f};
// clang-format on

Buffer ShotRevolver() { return Gunshot(kRevolver); }
Buffer ShotBlaster() { return Gunshot(kBlaster); }
Buffer ShotThumper() { return Gunshot(kThumper); }

// A round thumbed into the cylinder, and the cylinder's click on to the next chamber.
Buffer RevolverChamber() {
    Rng rng(241);
    Buffer out(Samples(0.32f), 0.0f);
    MixIn(out, Slide(rng, 3200, 0.08f), 0, 0.35f);
    MixIn(out, Clack(rng, 2600, 0.2f), 0.1f, 0.7f);
    MixIn(out, Clack(rng, 4200, 0.45f), 0.2f, 0.5f);
    return Finish(std::move(out));
}

// A shell pushed past the loading gate: a plastic slide and a low snap.
Buffer ShellInsert() {
    Rng rng(242);
    Buffer out(Samples(0.3f), 0.0f);
    MixIn(out, Slide(rng, 1400, 0.12f), 0, 0.6f);
    MixIn(out, Clack(rng, 900, 0.15f), 0.13f, 0.9f);
    return Finish(std::move(out));
}

// The bolt lifted, drawn back, pushed home and turned down.
Buffer BoltCycle() {
    Rng rng(243);
    Buffer out(Samples(0.75f), 0.0f);
    MixIn(out, Clack(rng, 1800, 0.3f), 0, 0.7f);
    MixIn(out, Slide(rng, 2400, 0.16f), 0.08f, 0.6f);
    MixIn(out, Clack(rng, 2100, 0.35f), 0.26f, 0.8f);
    MixIn(out, Slide(rng, 2000, 0.14f), 0.38f, 0.5f);
    MixIn(out, Clack(rng, 1500, 0.4f), 0.55f, 1.0f);
    return Finish(std::move(out));
}

// The top lever thrown and the barrels dropped, then the action snapped shut.
Buffer BarrelsBreak() {
    Rng rng(244);
    Buffer out(Samples(0.9f), 0.0f);
    MixIn(out, Clack(rng, 1200, 0.4f), 0, 0.8f);
    MixIn(out, Slide(rng, 700, 0.2f), 0.05f, 0.4f);
    MixIn(out, Clack(rng, 800, 0.6f), 0.7f, 1.0f);
    return Finish(std::move(out));
}

// A heavy plate swung up: a cloth rustle and a dull knock of the rim.
Buffer ShieldGuard() {
    Rng rng(245);
    Buffer out(Samples(0.5f), 0.0f);
    MixIn(out, Slide(rng, 500, 0.2f), 0, 0.7f);
    MixIn(out,
          Tone(
              0.3f, [](float t) { return 180 + 60 * Decay(t, 0.03f); },
              [](float t) { return AttackDecay(t, 0.002f, 0.06f); }),
          0.18f, 0.8f);
    MixIn(out, Clack(rng, 600, 0.5f), 0.18f, 0.5f);
    return Finish(std::move(out));
}

}  // namespace

void AddFirearmRecipes(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {kShotRevolver, false, 0.95f, 1.0f, ShotRevolver},
                              {kShotBlaster, false, 0.95f, 1.2f, ShotBlaster},
                              {kShotThumper, false, 0.97f, 1.5f, ShotThumper},
                              {kRevolverChamber, false, 0.5f, 0.32f, RevolverChamber},
                              {kShellInsert, false, 0.55f, 0.3f, ShellInsert},
                              {kBoltCycle, false, 0.6f, 0.75f, BoltCycle},
                              {kBarrelsBreak, false, 0.6f, 0.9f, BarrelsBreak},
                              {kShieldGuard, false, 0.6f, 0.5f, ShieldGuard},
                          });
}

}  // namespace ws::clips
