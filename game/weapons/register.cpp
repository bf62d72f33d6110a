#include "game/weapons/register.h"

#include "game/weapons/FirearmScript.h"
#include "game/weapons/GunFigures.h"
#include "game/weapons/explosionForce.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/meleeWeapon.h"
#include "game/weapons/throwgrenade.h"
#include "game/weapons/flamethrower.h"
#include "game/weapons/knife.h"
#include "game/weapons/baseballbat.h"
#include "game/weapons/chainsaw.h"
#include "game/weapons/flashlight.h"
#include "game/weapons/molotov.h"

void RegisterWeaponsTypes() {
    // The weapon scripts inherit the shared fields; the shared script is not added alone.
    FirearmScript::EnsureReflected();
    ws::RegisterType<genericShooter>("genericShooter");
    ws::RegisterType<throwgrenade>("throwgrenade");
    ws::RegisterType<meleeWeapon>("meleeWeapon");
    ws::RegisterType<explosionForce>("explosionForce");
    ws::RegisterType<GunFigures>("GunFigures");
    ws::RegisterType<flamethrower>("flamethrower");
    ws::RegisterType<knife>("knife");
    ws::RegisterType<baseballbat>("baseballbat");
    ws::RegisterType<chainsaw>("chainsaw");
    ws::RegisterType<flashlight>("flashlight");
    ws::RegisterType<molotov>("molotov");
}
