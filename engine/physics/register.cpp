// The physics module's component types, for scene data.
#include "engine/physics/physics_world.h"

namespace ws {

void RegisterPhysicsTypes() {
    // The shared collider fields, for the concrete colliders to inherit. Collider itself is
    // not in the registry: only its concrete kinds can be added to an object.
    TypeInfo& base = detail::TypeStorage<Collider>();
    if (base.name.empty()) {
        base.name = "Collider";
        TypeBuilder<Collider> b(base);
        Collider::Reflect(b);
    }
    RegisterType<BoxCollider>("BoxCollider");
    RegisterType<SphereCollider>("SphereCollider");
    RegisterType<CapsuleCollider>("CapsuleCollider");
    RegisterType<MeshCollider>("MeshCollider");
    RegisterType<TerrainCollider>("TerrainCollider");
    RegisterType<CharacterController>("CharacterController");
    RegisterType<Rigidbody>("Rigidbody");
}

}  // namespace ws
