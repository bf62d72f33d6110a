/*
 * Adds an idle sway to the melee weapon by calling KeepIdle on a separate animation player after
 * each base update.
 */
#include "game/weapons/flashlight.h"

void flashlight::Reflect(ws::TypeBuilder<flashlight>& t) {
    MeleeScript::EnsureReflected();
    t.base<MeleeScript>()
        .field("idleAnimSpeed", &flashlight::idleAnimSpeed)
        .field("idleAnim", &flashlight::idleAnim)
        .field("idler", &flashlight::idler);
}

void flashlight::Update() {
    MeleeScript::Update();
    KeepIdle(idler.get(), idleAnim, idleAnimSpeed);
}
