// How each clip is made: a name, whether it loops, the peak it is scaled to (the clips'
// loudness against each other), how long it lasts (known before it is made, so a run that
// plays nothing aloud never makes it), and the function that synthesises it. Each group of
// sounds adds its recipes from its own file.
#pragma once

#include <vector>

#include "game/sounds/synth.h"

namespace ws::clips {

struct Recipe {
    const char* name;
    bool loop;
    float peak;
    float seconds;  // what make() returns lasts Samples(seconds)
    Buffer (*make)();
};

void AddGunRecipes(std::vector<Recipe>& out);
void AddCreatureRecipes(std::vector<Recipe>& out);
void AddPlayerRecipes(std::vector<Recipe>& out);
void AddInterfaceRecipes(std::vector<Recipe>& out);
void AddMusicRecipes(std::vector<Recipe>& out);
void AddAmbienceRecipes(std::vector<Recipe>& out);
void AddPropRecipes(std::vector<Recipe>& out);
void AddLauncherRecipes(std::vector<Recipe>& out);
void AddFirearmRecipes(std::vector<Recipe>& out);
void AddMeleeRecipes(std::vector<Recipe>& out);

// Shared pieces: a short mechanical click with a metallic ring, at a pitch.
Buffer Clack(Rng& rng, float freq, float ring = 0.3f);
// A slide of metal on metal, or cloth: band-passed noise swelling over `length`.
Buffer Slide(Rng& rng, float freq, float length);
// Fades and scales a finished one-shot.
Buffer Finish(Buffer b);

// A mechanism worked by hand: clicks (a Clack with its ring) and slides (a Slide over its
// length), each at its time and gain, made in order from one seeded generator and finished.
struct Motion {
    bool slide;
    float freq;
    float shape;  // a click's ring, a slide's length
    float at, gain;
};
inline Motion ClackAt(float at, float freq, float ring = 0.3f, float gain = 1.0f) {
    return {false, freq, ring, at, gain};
}
inline Motion SlideAt(float at, float freq, float length, float gain = 1.0f) {
    return {true, freq, length, at, gain};
}
Buffer Mechanism(uint32_t seed, float seconds, const std::vector<Motion>& motions);

// A gunshot: crack, blast, thump and tail, each tuned per gun.
struct Shot {
    uint32_t seed;
    float length;    // seconds, tail included
    float crackCut;  // high-pass of the crack
    float crackTau;
    float bodyTau;  // how long the blast lasts
    float bright;   // the body's cutoff at the start ...
    float dark;     // ... and where it settles
    float thumpHi, thumpLo, thumpTau, thumpGain;
    float tailGain;  // rumble that rolls on
    float roomSize, roomWet;
    float drive;
};
Buffer Gunshot(const Shot& s);

}  // namespace ws::clips
