/*
 * Turns the aim input into a guard, kept in `guarded`, which ReadyToFire() checks.
 */
#include "game/weapons/shield.h"

void shield::Reflect(ws::TypeBuilder<shield>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("guardAnim", &shield::guardAnim)
        .field("unguardAnim", &shield::unguardAnim)
        .field("guardSound", &shield::guardSound)
        .field("guarded", &shield::guarded);
}

bool shield::AimCommand(bool held) {
    // Acts only when the input changes, so holding it does not replay the clip or sound.
    if (held != guarded) {
        guarded = held;
        PlayClip(held ? guardAnim : unguardAnim);
        if (held) PlayOnce(myAudioSource.get(), guardSound);
    }
    return false;
}
