// Registers the level-flow components (state, rating, counters, timer, in-level menu,
// mission texts) with the engine's type registry.
#pragma once

void RegisterLevelTypes();
