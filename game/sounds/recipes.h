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
void AddMeleeRecipes(std::vector<Recipe>& out);

// Shared pieces: a short mechanical click with a metallic ring, at a pitch.
Buffer Clack(Rng& rng, float freq, float ring = 0.3f);
// A slide of metal on metal, or cloth: band-passed noise swelling over `length`.
Buffer Slide(Rng& rng, float freq, float length);
// Fades and scales a finished one-shot.
Buffer Finish(Buffer b);

}  // namespace ws::clips
