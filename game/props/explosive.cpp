/*
 * Adds an unrotated blast to what the shared breakage leaves behind, if a template is set.
 */
#include "game/props/explosive.h"

void explosive::Reflect(ws::TypeBuilder<explosive>& t) {
    ReflectBreakage(t);
    t.field("explosion", &explosive::explosion);
}

void explosive::AlsoLeave(ws::Vector3 at) {
    if (ws::GameObject* blast = explosion.get()) ws::Instantiate(blast, at, ws::Quaternion::identity());
}
