/*
 * Checks the hit points each frame and, once they are at 0 or below, spawns the broken copy at the
 * lantern's own position and rotation before removing the lantern.
 */
#include "game/props/breakablelight.h"

#include "platform/transform.h"

void breakablelight::Reflect(ws::TypeBuilder<breakablelight>& t) {
    t.field("hitpoints", &breakablelight::hitpoints)
        .field("brokenobject", &breakablelight::brokenobject)
        .operation("Damage", &breakablelight::Damage);
}

void breakablelight::Update() {
    if (broken_ || hitpoints > 0) return;
    broken_ = true;
    if (ws::GameObject* broken = brokenobject.get())
        ws::Instantiate(broken, transform()->position(), transform()->rotation());
    ws::Destroy(gameObject());
}
