// Registers the hunt's components (spawner, birds, shot resolution, dog, hit shake) with
// the engine's type registry.
#pragma once

void RegisterHuntTypes();
