// Registers the player's components (body, look, inventory, weapons, grenade and melee
// arms, grenades and explosions) with the engine's type registry.
#pragma once

void RegisterPlayerTypes();
