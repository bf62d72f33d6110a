// A wooden crate. "Damage" wears its hit points down; on the frame after they reach 0 it
// falls apart into its spawned object (the planks, and whatever it held), throws the loose
// bodies around it, and is gone.
#pragma once

#include "game/props/Breakage.h"

class crate : public Breakage {
public:
    static void Reflect(ws::TypeBuilder<crate>& t) { ReflectBreakage(t); }
};
