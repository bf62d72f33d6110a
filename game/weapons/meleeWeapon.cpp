/*
 * Answers the "melee" operation with a random swing and its sound, then strikes after `firedelay`
 * through the raycastfire component found on `rayfirer`.
 */
#include "game/weapons/meleeWeapon.h"

#include "game/hunt/raycastfire.h"
#include "platform/random.h"

void meleeWeapon::Reflect(ws::TypeBuilder<meleeWeapon>& t) {
    t.field("attackAnims", &meleeWeapon::attackAnims)
        .field("attackSound", &meleeWeapon::attackSound)
        .field("firedelay", &meleeWeapon::firedelay)
        .field("rayfirer", &meleeWeapon::rayfirer)
        .field("myAudioSource", &meleeWeapon::myAudioSource)
        .operation("melee", &meleeWeapon::melee);
}

void meleeWeapon::Awake() {
    myanimation = GetComponent<ws::Animation>();
    // A source assigned beforehand is kept; the object's own is the fallback.
    if (!myAudioSource) myAudioSource = GetComponent<ws::AudioSource>();
    if (ws::GameObject* r = rayfirer.get()) weaponfirer = r->GetComponent<raycastfire>();
}

void meleeWeapon::melee() {
    ws::Animation* anim = myanimation.get();
    // A request during a running clip is dropped, so swings do not overlap. Without an Animation
    // nothing holds requests back.
    if (anim && anim->isPlaying()) return;
    std::shared_ptr<ws::AnimationClip> swing;
    // The upper bound is exclusive, so three clips give indices 0 to 2. With no clips the sound
    // and the strike still happen.
    if (!attackAnims.empty())
        swing = attackAnims[static_cast<size_t>(
            ws::Random::Range(0, static_cast<int>(attackAnims.size())))];
    if (ws::AudioSource* src = myAudioSource.get()) {
        src->pitch = 0.9f + 0.1f * ws::Random::value();
        src->PlayOneShot(attackSound);
    }
    if (anim && swing) anim->Play(swing);
    StartRoutine(Strike(firedelay));
}

ws::Routine meleeWeapon::Strike(float delay) {
    co_await ws::WaitForSeconds{delay};
    // Looks again in case the component was not to be found yet in Awake.
    if (!weaponfirer)
        if (ws::GameObject* r = rayfirer.get()) weaponfirer = r->GetComponent<raycastfire>();
    if (raycastfire* shots = weaponfirer.get()) shots->fireMelee();
}
