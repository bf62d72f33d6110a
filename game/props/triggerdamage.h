// A damage zone (the embers of a campfire): while it is on, whatever stays in it is hurt
// a little every frame ("Damage", so much per second), sparks fly from it (blood instead
// for an object tagged "flesh") and its sound loops. Off, or once the object has left, the
// emitters stop and the sound with them.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class triggerdamage : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<triggerdamage>& t);

    static constexpr float kEmission = 10;

    float damage = 5;  // per second
    ws::Ref<ws::GameObject> particles, bloodparticles;  // parents of emitters
    std::shared_ptr<ws::AudioClip> impactsound;
    ws::Ref<ws::AudioSource> myAudioSource;
    bool setOn = false;

    void Update() override;
    void OnTriggerStay(ws::Collider* other) override;
    void OnTriggerExit(ws::Collider* other) override;

private:
    void AllOff();
};
