/*
 * Registers the core component types in one call, each under a name equal to that of its class.
 */
#include "engine/core/register.h"

#include "platform/camera.h"
#include "platform/light.h"
#include "platform/renderer.h"
#include "platform/transform.h"

namespace ws {

void RegisterCoreTypes() {
    RegisterType<Transform>("Transform");
    RegisterType<Camera>("Camera");
    RegisterType<Light>("Light");
    RegisterType<Sky>("Sky");
    RegisterType<MeshRenderer>("MeshRenderer");
}

}  // namespace ws
