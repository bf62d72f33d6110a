// Registers the core's own component types (Transform, Camera, Light, MeshRenderer).
#pragma once

namespace ws {
void RegisterCoreTypes();
}
