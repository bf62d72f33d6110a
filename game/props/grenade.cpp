/*
 * Runs its whole life in one routine begun at start: wait, spawn the blast, remove itself.
 */
#include "game/props/grenade.h"

#include "platform/transform.h"

void grenade::Reflect(ws::TypeBuilder<grenade>& t) {
    t.field("explosion", &grenade::explosion).field("waitTime", &grenade::waitTime);
}

void grenade::Start() { StartRoutine(Fuse()); }

ws::Routine grenade::Fuse() {
    co_await ws::WaitForSeconds{waitTime};
    // With no template set, the grenade still vanishes, just without a blast.
    if (ws::GameObject* templ = explosion.get())
        ws::Instantiate(templ, transform()->position(), transform()->rotation());
    ws::Destroy(gameObject());
}
