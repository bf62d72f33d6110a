/*
 * Turns each particle contact into a damage message first and a possible bird score second, so the
 * tag is read after the message's receivers have acted.
 */
#include "game/props/flamedamage.h"

#include "game/hunt/raycastfire.h"
#include "platform/gameobject.h"
#include "platform/log.h"
#include "platform/physics.h"

void flamedamage::Reflect(ws::TypeBuilder<flamedamage>&) {}

void flamedamage::OnParticleCollision(ws::GameObject* other) {
    if (!other) return;
    // Receivers of the message may destroy the object, so it is held by a Ref and fetched again
    // before further use.
    ws::Ref<ws::GameObject> touched(other);
    other->SendMessageUpwards("Damage", kDamage, ws::SendMessageOptions::DontRequireReceiver);
    ws::GameObject* hit = touched.get();
    if (!hit) return;
    // A bird is scored against its body's object, as a shot would be.
    ws::Rigidbody* body = hit->GetComponentInParent<ws::Rigidbody>();
    ws::GameObject* scored = body ? body->gameObject() : hit;
    raycastfire* shots = raycastfire::instance.get();
    if (!shots || !scored->CompareTag("Bird")) return;
    shots->ScoreBird(scored, hit);
    // A lost "Bird" tag is the sign that the score was taken; while the tag stays, nothing is
    // logged.
    if (!scored->CompareTag("Bird")) ws::Log::Info("flames: scored " + scored->name());
}
