// Registers the kit props (projectiles, short-lived effects, breakables, pickups, the door
// and the ladder) with the engine's type registry.
#pragma once

void RegisterPropsTypes();
