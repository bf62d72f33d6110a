/*
 * Flies a projectile until its first contact and then fixes it there. Contacts come from two
 * sides, the path check in Update and the physics callback, and both end in Stick. The stuck flag
 * lets only the first of them count and also stops the push.
 */
#include "game/weapons/arrow.h"

#include "game/weapons/HuntReach.h"
#include "platform/gameobject.h"
#include "platform/physics.h"
#include "platform/transform.h"

void arrow::Reflect(ws::TypeBuilder<arrow>& t) {
    t.field("speed", &arrow::speed)
        .field("damage", &arrow::damage)
        .field("scoresBirds", &arrow::scoresBirds)
        .field("stuck", &arrow::stuck);
}

void arrow::Start() { path_.Begin(transform()->position()); }

void arrow::Update() {
    if (stuck) return;
    if (auto* body = GetComponent<ws::Rigidbody>()) body->AddRelativeForce({0, 0, speed});
    ws::RaycastHit hit;
    if (path_.Crossed(transform()->position(), hit) && hit.collider)
        Stick(hit.rigidbody ? hit.rigidbody->gameObject() : hit.collider->gameObject(),
              hit.rigidbody, hit.collider->gameObject(), hit.point);
}

void arrow::OnCollisionEnter(const ws::Collision& c) {
    if (stuck || !c.gameObject) return;
    // A collision without contact points leaves the arrow where it is now.
    const ws::Vector3 point = c.contacts.empty() ? transform()->position() : c.contacts.front().point;
    Stick(c.gameObject, c.rigidbody, c.collider ? c.collider->gameObject() : c.gameObject, point);
}

void arrow::Stick(ws::GameObject* hitObject, ws::Rigidbody* body, ws::GameObject* colliderObject,
                  ws::Vector3 point) {
    stuck = true;
    // What it hit may be removed by the damage; keep handles, not pointers.
    ws::Ref<ws::GameObject> target = hitObject;
    ws::Ref<ws::GameObject> collider = colliderObject;
    ws::Transform* self = transform();
    const ws::Vector3 forward = self->forward();
    // As a child of what it hit, the arrow is carried along when that moves.
    self->SetParent(hitObject->transform(), true);
    self->SetPosition(point);
    if (body) body->AddForceAtPosition(forward * kPush, point);
    // It stays where it landed: no body of its own, and nothing for later shots to meet.
    if (auto* own = GetComponent<ws::Rigidbody>()) ws::Destroy(own);
    for (ws::Collider* c : gameObject()->GetComponents<ws::Collider>()) c->set_enabled(false);
    if (ws::GameObject* go = target.get())
        go->SendMessageUpwards("Damage", damage, ws::SendMessageOptions::DontRequireReceiver);
    // Comes after the damage, so either object may be gone by now; the handles then give null
    // where a plain pointer would dangle.
    if (scoresBirds) huntreach::Reach(target.get(), collider.get());
}
