/*
 * Schedules the removal once, at start, so changing `waitTime` later has no effect.
 */
#include "game/props/waitAndDestroy.h"

#include "platform/gameobject.h"

void waitAndDestroy::Reflect(ws::TypeBuilder<waitAndDestroy>& t) {
    t.field("waitTime", &waitAndDestroy::waitTime);
}

void waitAndDestroy::Start() { ws::Destroy(gameObject(), waitTime); }
