/*
 * Spends a grenade from the inventory and throws it in two steps. throwstuff() checks, counts
 * down, and starts the sound and clip at once; the Release() routine creates the grenade after
 * `ejectdelay`.
 */
#include "game/weapons/throwgrenade.h"

#include "game/player/weaponselector.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/transform.h"

void throwgrenade::Reflect(ws::TypeBuilder<throwgrenade>& t) {
    t.field("projectile", &throwgrenade::projectile)
        .field("throwforce", &throwgrenade::throwforce)
        .field("ejectdelay", &throwgrenade::ejectdelay)
        .field("throwSound", &throwgrenade::throwSound)
        .field("myAudioSource", &throwgrenade::myAudioSource)
        .field("inventory", &throwgrenade::inventory)
        .operation("throwstuff", &throwgrenade::throwstuff);
}

void throwgrenade::Awake() {
    myanimation = GetComponent<ws::Animation>();
    if (!myAudioSource) myAudioSource = GetComponent<ws::AudioSource>();
}

void throwgrenade::throwstuff() {
    // Looked up at the first throw that finds the reference unset, then kept.
    if (!inventory)
        if (ws::GameObject* body = ws::GameObject::Find("playerController"))
            inventory = body->GetComponent<weaponselector>();
    weaponselector* inv = inventory.get();
    ws::Animation* anim = myanimation.get();
    // A playing clip blocks another throw; an arm without an Animation skips that check.
    if (!inv || (anim && anim->isPlaying()) || inv->grenade < 1) return;
    inv->grenade -= 1;
    if (ws::AudioSource* src = myAudioSource.get()) {
        // Varies the pitch from throw to throw: a random value of 0.5 gives 0.95.
        src->pitch = 0.9f + 0.1f * ws::Random::value();
        src->PlayOneShot(throwSound);
    }
    if (anim) anim->Play(kThrowAnim);
    StartRoutine(Release(ejectdelay));
}

ws::Routine throwgrenade::Release(float delay) {
    co_await ws::WaitForSeconds{delay};
    ws::GameObject* templ = projectile.get();
    if (!templ) co_return;
    // The arm's position and rotation are read after the wait, so the grenade leaves from where
    // the arm is then.
    ws::GameObject* copy = ws::Instantiate(templ, transform()->position(), transform()->rotation());
    // The force is relative to the grenade's own axes, with a quarter of it upward: 600 gives 150
    // up and 600 forward.
    if (auto* body = copy ? copy->GetComponent<ws::Rigidbody>() : nullptr)
        body->AddRelativeForce({0, throwforce * 0.25f, throwforce});
}
