#include "game/weapons/register.h"

#include "game/weapons/FirearmScript.h"
#include "game/weapons/GunFigures.h"
#include "game/weapons/explosionForce.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/meleeWeapon.h"
#include "game/weapons/throwgrenade.h"

void RegisterWeaponsTypes() {
    // The weapon scripts inherit the shared fields; the shared script is not added alone.
    FirearmScript::EnsureReflected();
    ws::RegisterType<genericShooter>("genericShooter");
    ws::RegisterType<throwgrenade>("throwgrenade");
    ws::RegisterType<meleeWeapon>("meleeWeapon");
    ws::RegisterType<explosionForce>("explosionForce");
    ws::RegisterType<GunFigures>("GunFigures");
}
