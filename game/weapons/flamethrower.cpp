/*
 * Turns held fire into a continuous flame that drains the magazine by time instead of by shot.
 * Update clears `firing_`, the base update may call fire(), and a frame in which fire() did not
 * get through puts the flames out. `burning` marks the effects as running, so they start and stop
 * once, while `burnt_` carries flame time not yet charged as fuel.
 */
#include "game/weapons/flamethrower.h"

#include <cstdio>

#include "game/weapons/MeleeScript.h"

#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

flamethrower::flamethrower() {
    speed = 2;
    currentammo = clipSize = 40;
}

void flamethrower::Reflect(ws::TypeBuilder<flamethrower>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("flames", &flamethrower::flames)
        .field("flamelight", &flamethrower::flamelight)
        .field("flamelightIntensity", &flamethrower::flamelightIntensity)
        .field("fuelInterval", &flamethrower::fuelInterval)
        .field("burning", &flamethrower::burning);
}

void flamethrower::Update() {
    firing_ = false;
    FirearmScript::Update();  // fire() runs in here while fire is held
    if (!firing_ && burning) StopFlames();
}

void flamethrower::OnDisable() {
    FirearmScript::OnDisable();
    StopFlames();
}

void flamethrower::fire() {
    // Leaving before `firing_` is set makes holding fire on an empty tank or during a reload count
    // as not firing, so Update ends the flames.
    if (currentammo < 1 || isreloading) return;
    firing_ = true;
    if (!burning) {
        ws::Log::Info("flamethrower: burning");
        burning = true;
        if (ws::ParticleSystem* f = flames.get()) f->Play();
        if (ws::Light* l = flamelight.get()) l->gameObject()->SetActive(true);
        if (ws::AudioSource* src = fireAudioSource.get(); src && fireSound) {
            src->clip = fireSound;
            src->loop = true;
            src->pitch = 0.9f + 0.1f * ws::Random::value();
            src->Play();
        }
        PlayAt(myanimation.get(), fireAnim, fireAnimSpeed);
    }
    if (ws::Light* l = flamelight.get())
        l->intensity = flamelightIntensity * ws::Random::Range(0.6f, 1.4f);
    burnt_ += ws::Time::deltaTime();
    // Whole units are taken and the rest carries over: 0.25 s at an interval of 0.1 takes two
    // units and leaves 0.05 s. The ammo test keeps a long frame from driving the tank below zero.
    while (burnt_ >= fuelInterval && currentammo > 0) {
        burnt_ -= fuelInterval;
        currentammo -= 1;
    }
    if (currentammo <= 0) {
        // `firing_` is set this frame, so Update will not stop the flames; it has to happen here
        // before the refill.
        StopFlames();
        reload();
    }
}

void flamethrower::StopFlames() {
    // Makes repeated calls harmless and leaves the audio source alone when no flame was burning.
    if (!burning) return;
    burning = false;
    burnt_ = 0;
    if (ws::ParticleSystem* f = flames.get()) f->Stop();
    if (ws::Light* l = flamelight.get()) l->gameObject()->SetActive(false);
    if (ws::AudioSource* src = fireAudioSource.get()) src->Stop();
    if (ws::Animation* anim = myanimation.get(); anim && fireAnim) anim->Stop(fireAnim->name);
}

std::string flamethrower::ShopFigures() const {
    const float refill = reloadAnim ? reloadAnim->length : 0.0f;
    char out[192];
    // The flame time is units times interval: 40 units at 0.1 s show as 4 s.
    std::snprintf(out, sizeof out, "Damage: 5 a flame\nTank: %d (%.0f s of flame)\nRefill: %.1f s\nReach: a few metres",
                  currentammo, static_cast<float>(currentammo) * fuelInterval, refill);
    return out;
}
