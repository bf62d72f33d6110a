/*
 * Registers ParticleSystem as an engine type under the name "ParticleSystem".
 */
#include "engine/effects/effects_system.h"

namespace ws {

void RegisterEffectsTypes() { RegisterType<ParticleSystem>("ParticleSystem"); }

}  // namespace ws
