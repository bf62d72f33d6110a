/*
 * Gates the base firearm behind barrel speed. Each Update picks a wanted speed, moves the barrels
 * towards it, matches the servo sound to it and then runs the base update. ReadyToFire allows a
 * shot at full speed once `nextshot` is due, and fire() moves that time on.
 */
#include "game/weapons/minigun.h"

#include "platform/time.h"
#include "platform/transform.h"

namespace {
constexpr float kServoLow = 0.6f, kServoHigh = 1.4f;  // pitch at rest and at full speed
}

void minigun::Reflect(ws::TypeBuilder<minigun>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("barrels", &minigun::barrels)
        .field("barrelsrotatespeed", &minigun::barrelsrotatespeed)
        .field("wantedspeed", &minigun::wantedspeed)
        .field("fullspeed", &minigun::fullspeed)
        .field("spinup", &minigun::spinup)
        .field("servoAudioSource", &minigun::servoAudioSource)
        .field("servoSound", &minigun::servoSound)
        .field("shotinterval", &minigun::shotinterval)
        .field("canfire2", &minigun::canfire2)
        .field("ammoToReload", &minigun::ammoToReload)
        .field("nextshot", &minigun::nextshot);
}

void minigun::Update() {
    const float dt = ws::Time::deltaTime();
    // A reload, a retract or an empty magazine spins the barrels down even while fire is held.
    wantedspeed = FireHeld() && !isreloading && !retract && currentammo > 0 ? fullspeed : 0;
    barrelsrotatespeed = ws::Mathf::MoveTowards(barrelsrotatespeed, wantedspeed, spinup * dt);
    // MoveTowards lands exactly on its target, so full speed is really reached: from rest, 1800 at
    // 2400 a second takes 0.75 s.
    canfire2 = fullspeed > 0 && barrelsrotatespeed >= fullspeed;
    if (ws::Transform* b = barrels.get()) b->Rotate({0, 0, barrelsrotatespeed * dt});
    if (ws::AudioSource* servo = servoAudioSource.get()) {
        // Share of full speed, from 0 to 1; half speed gives pitch 1.0. The test avoids dividing
        // by a zero `fullspeed`.
        const float turn = fullspeed > 0 ? barrelsrotatespeed / fullspeed : 0;
        if (turn > 0 && !servo->isPlaying()) {
            servo->clip = servoSound;
            servo->loop = true;
            servo->Play();
        } else if (turn <= 0 && servo->isPlaying()) {
            servo->Stop();
        }
        servo->pitch = kServoLow + (kServoHigh - kServoLow) * turn;
    }
    // Runs last so that the base works with this frame's `canfire2`.
    FirearmScript::Update();
}

bool minigun::ReadyToFire() const {
    return canfire2 && ws::Time::time() >= nextshot && !AnimationPlaying();
}

void minigun::fire() {
    const int before = currentammo;
    FirearmScript::fire();
    // If the base fire() spent no round, the next shot is not put off.
    if (currentammo == before) return;
    // Due times step by the interval, so the rate holds whatever the frame length.
    const float now = ws::Time::time();
    // Due at 10.0 but fired at 10.05 with interval 0.2, the next is due at 10.2, not 10.25. After
    // a long pause the old time is useless, so it counts from now.
    nextshot = (nextshot + shotinterval > now ? nextshot : now) + shotinterval;
}
