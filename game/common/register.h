// Registers the components every subsystem shares (the animated panel) with the engine's
// type registry.
#pragma once

void RegisterCommonTypes();
