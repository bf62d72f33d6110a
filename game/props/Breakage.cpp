#include "game/props/Breakage.h"


#include "platform/gameobject.h"
#include "platform/physics.h"

namespace props {

void PushBodiesAround(ws::Vector3 centre, float radius, float power) {
    for (ws::Collider* c : ws::Physics::OverlapSphere(centre, radius))
        if (auto* body = c->gameObject()->GetComponent<ws::Rigidbody>())
            body->AddExplosionForce(power, centre, radius, kBreakUpwardsModifier);
}

}  // namespace props
