// Registers the weapons (the firearm scripts, grenade and melee arms, grenades and
// explosions) with the engine's type registry.
#pragma once

void RegisterWeaponsTypes();
