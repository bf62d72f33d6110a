/*
 * Adds no fields of its own to those of MeleeScript.
 */
#include "game/weapons/baseballbat.h"

void baseballbat::Reflect(ws::TypeBuilder<baseballbat>& t) {
    MeleeScript::EnsureReflected();
    t.base<MeleeScript>();
}
