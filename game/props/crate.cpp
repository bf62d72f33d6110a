/*
 * Waits in Update for the hit points to run out, then spawns the contents, pushes the bodies
 * around the crate's position and removes the crate, in that order.
 */
#include "game/props/crate.h"

#include "game/props/Breakage.h"
#include "platform/transform.h"

void crate::Reflect(ws::TypeBuilder<crate>& t) {
    t.field("hitpoints", &crate::hitpoints)
        .field("spawnobject", &crate::spawnobject)
        .field("radius", &crate::radius)
        .field("power", &crate::power)
        .operation("Damage", &crate::Damage);
}

void crate::Update() {
    if (broken_ || hitpoints > 0) return;
    // Set first, so the steps below run once however often Update is called.
    broken_ = true;
    const ws::Vector3 at = transform()->position();
    if (ws::GameObject* pieces = spawnobject.get())
        ws::Instantiate(pieces, at, transform()->rotation());
    props::PushBodiesAround(at, radius, power);
    ws::Destroy(gameObject());
}
