#include "game/props/explosive.h"

#include "game/props/Breakage.h"
#include "platform/log.h"
#include "platform/transform.h"

void explosive::Reflect(ws::TypeBuilder<explosive>& t) {
    t.field("hitpoints", &explosive::hitpoints)
        .field("spawnobject", &explosive::spawnobject)
        .field("explosion", &explosive::explosion)
        .field("radius", &explosive::radius)
        .field("power", &explosive::power)
        .operation("Damage", &explosive::Damage);
}

void explosive::Update() {
    if (broken_ || hitpoints > 0) return;
    // Its own explosion hurts it again at once: the flag keeps that from a second wreck.
    broken_ = true;
    const ws::Vector3 at = transform()->position();
    if (ws::GameObject* wreck = spawnobject.get())
        ws::Instantiate(wreck, at, transform()->rotation());
    if (ws::GameObject* blast = explosion.get())
        ws::Instantiate(blast, at, ws::Quaternion::identity());
    props::PushBodiesAround(at, radius, power);
    ws::Log::Info("explosive: " + gameObject()->name() + " went up");
    ws::Destroy(gameObject());
}
