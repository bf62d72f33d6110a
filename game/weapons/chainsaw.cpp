/*
 * Runs a held cutting tool on top of the FirearmScript frame. Update clears `cutting` and lets the
 * base call fire(), which plays the cutting loop, scrolls the chain material and hurts what
 * overlaps the blade. When fire() did not run, Update puts the idle loop and idle clip back. Both
 * states share one audio source, so the sound wanted now replaces the other.
 */
#include "game/weapons/chainsaw.h"

#include <cmath>
#include <cstdio>

#include "game/hunt/raycastfire.h"
#include "game/weapons/MeleeScript.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"

chainsaw::chainsaw() { fireAnimSpeed = 1; }

void chainsaw::Reflect(ws::TypeBuilder<chainsaw>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("blade", &chainsaw::blade)
        .field("mask", &chainsaw::mask)
        .field("chain", &chainsaw::chain)
        .field("chainFrames", &chainsaw::chainFrames)
        .field("panning", &chainsaw::panning)
        .field("panSpeed", &chainsaw::panSpeed)
        .field("idleAnim", &chainsaw::idleAnim)
        .field("idleAnimSpeed", &chainsaw::idleAnimSpeed)
        .field("idler", &chainsaw::idler)
        .field("idleSound", &chainsaw::idleSound)
        .field("cutting", &chainsaw::cutting);
}

void chainsaw::Update() {
    // Must come before the base update: fire() sets it again in there, and clearing it afterwards
    // would start the idle sound in the middle of a cut.
    cutting = false;
    FirearmScript::Update();  // fire() runs in here while fire is held
    if (!cutting) {
        // Stays true across consecutive held frames, so the log line in fire() appears once a cut.
        wasCutting_ = false;
        Sound(idleSound);
        KeepIdle(idler.get(), idleAnim, idleAnimSpeed);
    }
}

void chainsaw::OnDisable() {
    FirearmScript::OnDisable();
    cutting = false;
    // Both sounds loop, so the source has to be stopped when the saw is put away.
    if (ws::AudioSource* src = fireAudioSource.get()) src->Stop();
}

// Held fire: no magazine and no ray; the chain runs and the blade cuts.
void chainsaw::fire() {
    const float dt = ws::Time::deltaTime();
    if (!wasCutting_) ws::Log::Info("chainsaw: cutting");
    cutting = wasCutting_ = true;
    Sound(fireSound);
    if (ws::Animation* anim = myanimation.get(); anim && !anim->isPlaying())
        PlayAt(anim, fireAnim, fireAnimSpeed);
    // The wrap keeps the scroll below 1: at speed 6 a 0.02 s frame adds 0.12, so 0.95 becomes
    // 0.07.
    panning = std::fmod(panning + panSpeed * dt, 1.0f);
    if (ws::MeshRenderer* r = chain.get(); r && !chainFrames.empty()) {
        // With 8 frames a `panning` of 0.6 gives 4.8, so frame 4; the min() below guards the last
        // index against rounding.
        const auto frame = static_cast<size_t>(panning * static_cast<float>(chainFrames.size()));
        r->sharedMaterial = chainFrames[std::min(frame, chainFrames.size() - 1)];
    }
    Cut(dt);
}

void chainsaw::Cut(float seconds) {
    ws::GameObject* b = blade.get();
    auto* shape = b ? b->GetComponent<ws::SphereCollider>() : nullptr;
    if (!shape) return;
    ws::Transform* at = b->transform();
    const ws::Vector3 centre = at->TransformPoint(shape->center);
    const ws::Vector3 scale = at->lossyScale();
    // A sphere has one radius, so the largest axis scale counts: radius 0.1 under scale (1, 2, 1)
    // reaches 0.2.
    const float radius = shape->radius * std::max({scale.x, scale.y, scale.z});
    raycastfire* shots = weaponfirer.get();
    for (ws::Collider* c : ws::Physics::OverlapSphere(centre, radius, mask)) {
        ws::GameObject* touched = c->gameObject();
        if (!touched) continue;
        ws::Rigidbody* body = c->attachedRigidbody();
        // A collider may be one part of a larger body; the body's object then stands for the whole
        // target.
        ws::GameObject* owner = body ? body->gameObject() : touched;
        // Scaled by frame time to hold the rate: 100 a second sends 2 in a 0.02 s frame. It goes
        // out per collider, so two colliders under one receiver deliver it twice.
        touched->SendMessageUpwards("Damage", damage * seconds,
                                    ws::SendMessageOptions::DontRequireReceiver);
        if (shots) shots->ScoreBird(owner, touched);
    }
}

void chainsaw::Sound(const std::shared_ptr<ws::AudioClip>& loop) {
    ws::AudioSource* src = fireAudioSource.get();
    if (!src || !loop) return;
    // Called every frame, so a loop that is already running is left alone; restarting it would
    // repeat its first instant.
    if (src->clip == loop && src->isPlaying()) return;
    src->clip = loop;
    src->loop = true;
    src->pitch = 1;
    src->Play();
}

std::string chainsaw::ShopFigures() const {
    char out[160];
    std::snprintf(out, sizeof out, "Damage: %.0f a second\nCuts while held\nReach: the blade\nNo ammunition", damage);
    return out;
}
