/*
 * A signal starts a single countdown routine, which waits, spawns the blast and destroys the bomb.
 */
#include "game/props/remotebomb.h"

#include "platform/log.h"
#include "platform/transform.h"

void remotebomb::Reflect(ws::TypeBuilder<remotebomb>& t) {
    // Both operations are callable by name and lead to the same countdown.
    t.field("waitdetonate", &remotebomb::waitdetonate)
        .field("explosion", &remotebomb::explosion)
        .operation("detonate", &remotebomb::detonate)
        .operation("explode", &remotebomb::explode);
}

void remotebomb::detonate() {
    if (detonating_) return;
    // Set before the routine starts and never cleared, so two signals cannot leave two blasts.
    detonating_ = true;
    StartRoutine(Countdown());
}

ws::Routine remotebomb::Countdown() {
    co_await ws::WaitForSeconds{waitdetonate};
    if (ws::GameObject* templ = explosion.get())
        ws::Instantiate(templ, transform()->position(), transform()->rotation());
    else
        ws::Log::Warning("remotebomb " + gameObject()->name() + ": no explosion, it goes out silently");
    ws::Destroy(gameObject());
}
