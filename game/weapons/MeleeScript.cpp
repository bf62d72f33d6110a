/*
 * Swings a hand weapon and lands its strike a moment later. fire starts the clip and the sound,
 * then the Strike routine, which waits out the delay, asks raycastfire for whatever is within
 * range and hands a hit on for scoring. Nothing is tested when the swing starts, so a target may
 * move in or out of reach before the strike lands.
 */
#include "game/weapons/MeleeScript.h"

#include <cstdio>

#include "game/hunt/raycastfire.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {
template <typename T>
std::shared_ptr<T> PickOne(const std::vector<std::shared_ptr<T>>& from) {
    // An empty list gives null, which PlayAt ignores. The index relies on the integer Range
    // leaving out its upper bound: three entries give 0 to 2.
    if (from.empty()) return nullptr;
    return from[static_cast<size_t>(ws::Random::Range(0, static_cast<int>(from.size())))];
}
}  // namespace

MeleeScript::MeleeScript() {
    speed = kMeleeSpeed;
    range = kMeleeRange;
}

void MeleeScript::Reflect(ws::TypeBuilder<MeleeScript>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("attackAnims", &MeleeScript::attackAnims)
        .field("attackSounds", &MeleeScript::attackSounds)
        .field("hitSound", &MeleeScript::hitSound)
        .field("firedelay", &MeleeScript::firedelay)
        .field("strikes", &MeleeScript::strikes);
}

void MeleeScript::EnsureReflected() {
    ws::TypeInfo& base = ws::detail::TypeStorage<MeleeScript>();
    if (!base.name.empty()) return;
    // The name doubles as the done mark: once it is set, later calls return before registering the
    // fields again.
    base.name = "MeleeScript";
    ws::TypeBuilder<MeleeScript> b(base);
    Reflect(b);
}

void MeleeScript::fire() {
    // The swing under way holds back the next one.
    ws::Animation* anim = myanimation.get();
    if (anim && anim->isPlaying()) return;
    if (ws::AudioSource* src = fireAudioSource.get()) {
        src->pitch = 0.9f + 0.1f * ws::Random::value();
        src->PlayOneShot(PickOne(attackSounds));
    }
    PlayAt(anim, PickOne(Swings()), fireAnimSpeed);
    StartRoutine(Strike(firedelay));
}

ws::Routine MeleeScript::Strike(float delay) {
    co_await ws::WaitForSeconds{delay};
    // Looked up at the first strike and kept; if no raycastfire is found, the strike ends without
    // a sound or a count.
    if (!weaponfirer)
        if (ws::GameObject* r = rayfirer.get()) weaponfirer = r->GetComponent<raycastfire>();
    raycastfire* shots = weaponfirer.get();
    if (!shots) co_return;
    const raycastfire::MeleeHit hit = shots->MeleeStrike(range);
    if (!hit.object) {
        char line[64];
        std::snprintf(line, sizeof line, "melee strike: nothing within %.1f m", range);
        ws::Log::Info(line);
        co_return;
    }
    ws::Log::Info("melee strike: " + hit.object->name());
    ++strikes;
    if (ws::AudioSource* src = myAudioSource.get()) src->PlayOneShot(hitSound);
    shots->ScoreBird(hit.object, hit.collider);
}

void PlayAt(ws::Animation* player, const std::shared_ptr<ws::AnimationClip>& clip, float speed) {
    if (!player || !clip) return;
    player->Play(clip);
    if (ws::AnimationState* state = player->State(clip->name)) state->speed = speed;
}

void KeepIdle(ws::Animation* player, const std::shared_ptr<ws::AnimationClip>& clip, float speed) {
    if (player && clip && !player->IsPlaying(clip->name)) PlayAt(player, clip, speed);
}

std::string MeleeScript::ShopFigures() const {
    // A swing is its clip at the weapon's speed; the strike always hits for the melee ray's 50.
    const auto& swing = attackAnims.empty() ? nullptr : attackAnims.front();
    // A 0.8 second clip at speed 2 makes a cycle of 0.4 and so 2.5 swings a second; no clip or a
    // speed of zero shows 0.0 instead of dividing by zero.
    const float cycle = swing && fireAnimSpeed > 0 ? swing->length / fireAnimSpeed : 0.0f;
    char out[160];
    std::snprintf(out, sizeof out, "Damage: 50 a strike\nSwings: %.1f a second\nReach: %.0f m\nNo ammunition",
                  cycle > 0 ? 1.0f / cycle : 0.0f, range);
    return out;
}
