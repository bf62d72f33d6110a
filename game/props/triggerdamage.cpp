/*
 * Works from the physics step: each stay call raises one emitter group, starts the loop if the
 * source is silent, and sends a slice of damage. AllOff undoes this when something leaves, or
 * while the switch is off.
 */
#include "game/props/triggerdamage.h"

#include "platform/effects.h"
#include "platform/time.h"

namespace {
void SetEmission(ws::GameObject* parent, float rate) {
    if (!parent) return;
    for (ws::ParticleSystem* p : parent->GetComponentsInChildren<ws::ParticleSystem>())
        p->emissionRate = rate;
}
}  // namespace

void triggerdamage::Reflect(ws::TypeBuilder<triggerdamage>& t) {
    t.field("damage", &triggerdamage::damage)
        .field("particles", &triggerdamage::particles)
        .field("bloodparticles", &triggerdamage::bloodparticles)
        .field("impactsound", &triggerdamage::impactsound)
        .field("myAudioSource", &triggerdamage::myAudioSource)
        .field("setOn", &triggerdamage::setOn);
}

void triggerdamage::AllOff() {
    SetEmission(particles.get(), 0);
    SetEmission(bloodparticles.get(), 0);
    if (ws::AudioSource* source = myAudioSource.get()) source->Stop();
}

void triggerdamage::Update() {
    // Clearing the switch is enough to silence the zone, even with nothing inside to cause a stay
    // call.
    if (!setOn) AllOff();
}

// With damage 5 and a physics step of 0.02 seconds, each call sends 0.1.
void triggerdamage::OnTriggerStay(ws::Collider* other) {
    if (!setOn) {
        AllOff();
        return;
    }
    ws::GameObject* go = other->gameObject();
    // Only the chosen group is raised; the other keeps its rate until AllOff.
    SetEmission(go->CompareTag("flesh") ? bloodparticles.get() : particles.get(), kEmission);
    if (ws::AudioSource* source = myAudioSource.get(); source && !source->isPlaying()) {
        source->clip = impactsound;
        source->loop = true;
        source->volume = 1;
        source->Play();
    }
    // Called once a physics step: the step's share of the damage per second.
    go->SendMessageUpwards("Damage", damage * ws::Time::fixedDeltaTime(),
                           ws::SendMessageOptions::DontRequireReceiver);
}

// If another object is still inside, its next stay call starts the effects again.
void triggerdamage::OnTriggerExit(ws::Collider*) { AllOff(); }
