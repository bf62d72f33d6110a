// Registers the player's components (body, look, look sensitivity, inventory) with the
// engine's type registry.
#pragma once

void RegisterPlayerTypes();
