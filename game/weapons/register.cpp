/*
 * Enters the weapon components into the engine's type registry, in one function that takes no
 * arguments and returns nothing. The two base scripts, FirearmScript and ProjectileLauncher, are
 * only reflected, while the concrete types are registered under a name. Each base is handled
 * before the types listed below it that build on it, such as pulser, slugger and remoter after
 * ProjectileLauncher.
 */
#include "game/weapons/register.h"

#include "game/weapons/FirearmScript.h"
#include "game/weapons/GunFigures.h"
#include "game/weapons/explosionForce.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/meleeWeapon.h"
#include "game/weapons/throwgrenade.h"
#include "game/weapons/arrow.h"
#include "game/weapons/bow.h"
#include "game/weapons/crossbow.h"
#include "game/weapons/RPG.h"
#include "game/weapons/pulser.h"
#include "game/weapons/slugger.h"
#include "game/weapons/remoter.h"
#include "game/weapons/akimboShooter.h"
#include "game/weapons/blaster.h"
#include "game/weapons/machinegun.h"
#include "game/weapons/minigun.h"
#include "game/weapons/revolver.h"
#include "game/weapons/shield.h"
#include "game/weapons/shotgun.h"
#include "game/weapons/sniper.h"
#include "game/weapons/Thumper.h"
#include "game/weapons/flamethrower.h"
#include "game/weapons/knife.h"
#include "game/weapons/baseballbat.h"
#include "game/weapons/chainsaw.h"
#include "game/weapons/flashlight.h"
#include "game/weapons/molotov.h"

void RegisterWeaponsTypes() {
    // The weapon scripts inherit the shared fields; the shared script is not added alone.
    FirearmScript::EnsureReflected();
    // The string is the name the registry knows the type by. It repeats the class name letter for
    // letter, capitals included (RPG, Thumper), so renaming a class does not change it by itself.
    ws::RegisterType<genericShooter>("genericShooter");
    ws::RegisterType<throwgrenade>("throwgrenade");
    ws::RegisterType<meleeWeapon>("meleeWeapon");
    ws::RegisterType<explosionForce>("explosionForce");
    ws::RegisterType<GunFigures>("GunFigures");
    ws::RegisterType<arrow>("arrow");
    ws::RegisterType<bow>("bow");
    // Reflected but not registered, like FirearmScript. The launchers' own Reflect functions make
    // the same call before naming it as their base. The class is declared through the launcher
    // headers, such as pulser.h.
    ProjectileLauncher::EnsureReflected();
    ws::RegisterType<crossbow>("crossbow");
    ws::RegisterType<RPG>("RPG");
    ws::RegisterType<pulser>("pulser");
    ws::RegisterType<slugger>("slugger");
    ws::RegisterType<remoter>("remoter");
    ws::RegisterType<akimboShooter>("akimboShooter");
    ws::RegisterType<blaster>("blaster");
    ws::RegisterType<machinegun>("machinegun");
    ws::RegisterType<minigun>("minigun");
    ws::RegisterType<revolver>("revolver");
    ws::RegisterType<shield>("shield");
    ws::RegisterType<shotgun>("shotgun");
    ws::RegisterType<sniper>("sniper");
    ws::RegisterType<Thumper>("Thumper");
    ws::RegisterType<flamethrower>("flamethrower");
    ws::RegisterType<knife>("knife");
    ws::RegisterType<baseballbat>("baseballbat");
    ws::RegisterType<chainsaw>("chainsaw");
    ws::RegisterType<flashlight>("flashlight");
    ws::RegisterType<molotov>("molotov");
}
