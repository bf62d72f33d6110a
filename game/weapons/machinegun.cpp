/*
 * Keeps the visible end of the belt in step with the magazine and splits the reload into two
 * movements. Start and Refilled set all eight cartridges from `currentammo`, while AfterShot hides
 * just the one that was fired.
 */
#include "game/weapons/machinegun.h"

void machinegun::Reflect(ws::TypeBuilder<machinegun>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("bullet1", &machinegun::bullet1)
        .field("bullet2", &machinegun::bullet2)
        .field("bullet3", &machinegun::bullet3)
        .field("bullet4", &machinegun::bullet4)
        .field("bullet5", &machinegun::bullet5)
        .field("bullet6", &machinegun::bullet6)
        .field("bullet7", &machinegun::bullet7)
        .field("bullet8", &machinegun::bullet8)
        .field("nextbullet", &machinegun::nextbullet)
        .field("reloadAnim2", &machinegun::reloadAnim2)
        .field("reloadSound2", &machinegun::reloadSound2);
}

// Cartridges count from 1; a number outside the belt gives null, so callers may pass any round
// count.
ws::GameObject* machinegun::Cartridge(int k) const {
    const ws::Ref<ws::GameObject>* belt[] = {&bullet1, &bullet2, &bullet3, &bullet4,
                                             &bullet5, &bullet6, &bullet7, &bullet8};
    return k >= 1 && k <= kBeltShown ? belt[k - 1]->get() : nullptr;
}

void machinegun::ShowBelt() {
    for (int k = 1; k <= kBeltShown; ++k)
        if (ws::GameObject* c = Cartridge(k)) c->SetActive(k <= currentammo);
    // Zero while more than eight rounds are left, and again when the gun is empty.
    nextbullet = currentammo <= kBeltShown ? currentammo : 0;
}

void machinegun::Start() {
    FirearmScript::Start();
    ShowBelt();
}

// Going from 8 rounds to 7 hides cartridge 8; going from 101 to 100 asks for cartridge 101, gets
// null and hides nothing.
void machinegun::AfterShot() {
    // The round just fired was the magazine count before the shot.
    if (ws::GameObject* c = Cartridge(currentammo + 1)) c->SetActive(false);
    nextbullet = currentammo <= kBeltShown ? currentammo : 0;
}

void machinegun::Refilled() { ShowBelt(); }

// Waits for the first clip alone, not the whole reload length passed in, so the second movement
// follows directly on the first.
void machinegun::ReloadStarted(float) { StartRoutine(SecondMovement(ClipTime(reloadAnim))); }

ws::Routine machinegun::SecondMovement(float after) {
    co_await ws::WaitForSeconds{after};
    PlayClip(reloadAnim2);
    PlayOnce(myAudioSource.get(), reloadSound2);
}
