#include "game/weapons/explosionForce.h"

#include "game/weapons/HuntReach.h"

#include "platform/gameobject.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/transform.h"

void explosionForce::Reflect(ws::TypeBuilder<explosionForce>& t) {
    t.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("damage", &explosionForce::damage)
        .field("waitTime", &explosionForce::waitTime)
        .field("explodeSounds", &explosionForce::explodeSounds)
        .field("myrotation", &explosionForce::myrotation);
}

void explosionForce::Awake() {
    transform()->SetEulerAngles(myrotation);
    ws::AudioSource* source = GetComponent<ws::AudioSource>();
    ws::Destroy(gameObject(), waitTime);

    // The bang just played moves to the front, so the same one never plays twice in a row.
    if (explodeSounds.size() >= 2) {
        const size_t i =
            static_cast<size_t>(ws::Random::Range(1, static_cast<int>(explodeSounds.size())));
        if (source) {
            source->pitch = 0.9f + 0.1f * ws::Random::value();
            source->PlayOneShot(explodeSounds[i]);
        }
        std::swap(explodeSounds[0], explodeSounds[i]);
    }

    const ws::Vector3 centre = transform()->position();
    for (ws::Collider* hit : ws::Physics::OverlapSphere(centre, radius)) {
        // A receiver of the damage may remove things; take what is needed first.
        ws::Ref<ws::GameObject> target = hit->gameObject();
        ws::Ref<ws::Collider> collider = hit;
        if (auto* body = hit->gameObject()->GetComponent<ws::Rigidbody>())
            body->AddExplosionForce(power, centre, radius, kUpwardsModifier);
        if (ws::GameObject* go = target.get())
            go->SendMessageUpwards("Damage", damage, ws::SendMessageOptions::DontRequireReceiver);
        // A bird or the dog in reach is scored as a shot; once scored it is left alone.
        huntreach::Reach(collider.get());
    }
}
