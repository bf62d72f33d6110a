/*
 * Registers the two animation component types under their engine names.
 */
#include "engine/animation/animation_system.h"

namespace ws {

void RegisterAnimationTypes() {
    RegisterType<Animation>("Animation");
    RegisterType<Animator>("Animator");
}

}  // namespace ws
