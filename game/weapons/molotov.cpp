/*
 * Throws one bottle at a time as a timed sequence. fire() starts the clip and sound, spends the
 * bottle and starts Throw, which waits for the release moment, launches a copy of `projectile`,
 * kicks the camera and reloads after the clip has ended.
 */
#include "game/weapons/molotov.h"

#include <cstdio>

#include "game/player/camerarotate.h"
#include "game/weapons/MeleeScript.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"

molotov::molotov() {
    speed = 3;
    ammo = 5;
    // A magazine of one makes every throw end in a reload, which brings the next bottle.
    currentammo = clipSize = 1;
}

void molotov::Reflect(ws::TypeBuilder<molotov>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("projectile", &molotov::projectile)
        .field("projectilePos", &molotov::projectilePos)
        .field("throwforce", &molotov::throwforce)
        .field("releaseAt", &molotov::releaseAt)
        .field("idleAnimSpeed", &molotov::idleAnimSpeed)
        .field("idleAnim", &molotov::idleAnim)
        .field("idler", &molotov::idler);
}

void molotov::Update() {
    FirearmScript::Update();
    KeepIdle(idler.get(), idleAnim, idleAnimSpeed);
}

void molotov::fire() {
    ws::Animation* anim = myanimation.get();
    if ((anim && anim->isPlaying()) || currentammo < 1) return;
    float length = 0;
    if (anim && fireAnim) {
        PlayAt(anim, fireAnim, fireAnimSpeed);
        // Playing time at the clip's speed; it stays 0 without a clip, and the bottle then leaves
        // with no delay.
        length = fireAnim->length / fireAnimSpeed;
    }
    if (ws::AudioSource* src = fireAudioSource.get()) {
        src->pitch = 0.9f + 0.1f * ws::Random::value();
        src->PlayOneShot(fireSound);
    }
    // Spent at the start of the throw, not at the release, so another fire() during the wait is
    // turned away even without an animation.
    currentammo -= 1;
    // `releaseAt` is a share of the throw: a 1 s clip at speed 2 with 0.4 releases after 0.2 s.
    StartRoutine(Throw(length * releaseAt));
}

ws::Routine molotov::Throw(float delay) {
    co_await ws::WaitForSeconds{delay};
    // Hidden at the moment the flying copy appears, so the bottle seems to leave the hand.
    if (ws::GameObject* inHand = clipShell.get()) inHand->SetActive(false);
    ws::GameObject* templ = projectile.get();
    ws::Transform* at = projectilePos.get();
    if (templ && at) {
        ws::GameObject* bottle = ws::Instantiate(templ, at->position(), at->rotation());
        thrown = bottle;
        // It leaves from inside the thrower's reach: it must not burst on the thrower.
        auto* own = bottle ? bottle->GetComponent<ws::Collider>() : nullptr;
        auto* body = player ? player->GetComponent<ws::CharacterController>() : nullptr;
        if (own && body) ws::Physics::IgnoreCollision(own, body);
        if (auto* rb = bottle ? bottle->GetComponent<ws::Rigidbody>() : nullptr) {
            // The force follows the bottle's own axes, taken from `projectilePos`; a quarter of it
            // upwards lifts the throw about 14 degrees above forward.
            rb->AddRelativeForce({0, throwforce * 0.25f, throwforce});
            rb->AddRelativeTorque({ws::Random::Range(-40.0f, 40.0f), 0, ws::Random::Range(-40.0f, 40.0f)});
        }
    }
    if (camerarotate* look = cameracontroller.get())
        look->dorecoil(recoil * 0.5f);
    // The throw clip plays out before the next bottle is lit.
    co_await ws::WaitUntil{[this] {
        const ws::Animation* a = myanimation.get();
        return !a || !a->isPlaying();
    }};
    // Must follow the wait, or the reload would start over the throw clip that is still playing.
    if (currentammo <= 0) reload();
}

std::string molotov::ShopFigures() const {
    // One full cycle is the throw at its playing speed plus the reload clip; a missing clip counts
    // as zero.
    const float cycle = (fireAnim && fireAnimSpeed > 0 ? fireAnim->length / fireAnimSpeed : 0.0f) +
                        (reloadAnim ? reloadAnim->length : 0.0f);
    char out[192];
    std::snprintf(out, sizeof out, "Damage: 5 a flame\nBottles: %d + %d\nThrow and relight: %.1f s\nBursts where it lands",
                  currentammo, ammo, cycle);
    return out;
}
