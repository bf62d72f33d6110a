// Registers the menu components (main menu, level selection, level pages,
// shop) with the engine's type registry.
#pragma once

void RegisterMenusTypes();
