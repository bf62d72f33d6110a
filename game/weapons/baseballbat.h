// The baseball bat: a heavy two-handed club, swung like the knife but slower and without
// the hand styles.
#pragma once

#include "game/weapons/MeleeScript.h"

class baseballbat : public MeleeScript {
public:
    static void Reflect(ws::TypeBuilder<baseballbat>& t);
};
