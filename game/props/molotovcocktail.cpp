/*
 * Breaks once on contact: the flag is set, the templates are spawned with the bottle's place and
 * rotation, then the bottle is destroyed.
 */
#include "game/props/molotovcocktail.h"

#include <string>

#include "platform/log.h"
#include "platform/transform.h"

void molotovcocktail::Reflect(ws::TypeBuilder<molotovcocktail>& t) {
    t.field("explosion", &molotovcocktail::explosion)
        .field("brokenmodel", &molotovcocktail::brokenmodel)
        .field("broken", &molotovcocktail::broken);
}

void molotovcocktail::OnCollisionEnter(const ws::Collision&) {
    // Several contacts may come in the step it breaks in: only the first counts.
    if (broken) return;
    // Never cleared again, and also a reflected field: a bottle that starts with it set does not
    // burst.
    broken = true;
    const ws::Vector3 at = transform()->position();
    ws::Log::Info("fire bottle: burst at " + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                  std::to_string(at.z));
    const ws::Quaternion turn = transform()->rotation();
    // Either template may be unset; the other is still spawned.
    for (ws::GameObject* templ : {explosion.get(), brokenmodel.get()})
        if (templ) ws::Instantiate(templ, at, turn);
    ws::Destroy(gameObject());
}
