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
    return Mechanism(241, 0.32f,
                     {SlideAt(0, 3200, 0.08f, 0.35f), ClackAt(0.1f, 2600, 0.2f, 0.7f),
                      ClackAt(0.2f, 4200, 0.45f, 0.5f)});
}

// A shell pushed past the loading gate: a plastic slide and a low snap.
Buffer ShellInsert() {
    return Mechanism(242, 0.3f, {SlideAt(0, 1400, 0.12f, 0.6f), ClackAt(0.13f, 900, 0.15f, 0.9f)});
}

// The bolt lifted, drawn back, pushed home and turned down.
Buffer BoltCycle() {
    return Mechanism(243, 0.75f,
                     {ClackAt(0, 1800, 0.3f, 0.7f), SlideAt(0.08f, 2400, 0.16f, 0.6f),
                      ClackAt(0.26f, 2100, 0.35f, 0.8f), SlideAt(0.38f, 2000, 0.14f, 0.5f),
                      ClackAt(0.55f, 1500, 0.4f, 1.0f)});
}

// The top lever thrown and the barrels dropped, then the action snapped shut.
Buffer BarrelsBreak() {
    return Mechanism(244, 0.9f,
                     {ClackAt(0, 1200, 0.4f, 0.8f), SlideAt(0.05f, 700, 0.2f, 0.4f),
                      ClackAt(0.7f, 800, 0.6f, 1.0f)});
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
