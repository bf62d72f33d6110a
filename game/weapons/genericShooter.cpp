#include "game/weapons/genericShooter.h"

#include "game/common/HookSlots.h"

void genericShooter::Reflect(ws::TypeBuilder<genericShooter>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>().field("oneTime3", &genericShooter::oneTime3);
}

void genericShooter::Awake() {
    FirearmScript::Awake();
    // The inventory may ready the gun before its first frame; its count must already be
    // the endless one.
    ammo = kEndlessReserve;
}

void genericShooter::Start() {
    ammo = kEndlessReserve;
    FirearmScript::Start();
}

void genericShooter::ReloadCommand() {
    if (InTutorialLevel() && !oneTime3) {
        hooks.TutorialTimeScaleIncrease(3, true);
        oneTime3 = true;
    }
    FirearmScript::ReloadCommand();
}
