/*
 * Turns a hit on a tagged object into its result in the hunt: a bird is scored through the shared
 * raycastfire, a dog ends the game.
 */
#include "game/weapons/HuntReach.h"

#include "game/hunt/DogAI.h"
#include "game/hunt/raycastfire.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

namespace huntreach {

void Reach(ws::GameObject* hitObject, ws::GameObject* colliderObject) {
    if (!hitObject) return;
    if (hitObject->CompareTag("Bird")) {
        if (raycastfire* shots = raycastfire::instance.get()) shots->ScoreBird(hitObject, colliderObject);
    } else if (hitObject->CompareTag("Dog")) {
        if (DogAI* dog = DogAI::instance.get()) {
            dog->GameOver();
            // The new tag keeps a second hit from ending the game again.
            hitObject->set_tag("Unknown");
        }
    }
}

void Reach(ws::Collider* collider) {
    if (!collider) return;
    ws::Rigidbody* body = collider->attachedRigidbody();
    Reach(body ? body->gameObject() : collider->gameObject(), collider->gameObject());
}

}  // namespace huntreach
