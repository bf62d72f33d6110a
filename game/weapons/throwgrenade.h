// The grenade-throwing arm. On "throwstuff" it takes a grenade from the inventory, plays
// the throw, and a moment later lets go of a live grenade.
#pragma once

#include <memory>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/routine.h"

class weaponselector;

class throwgrenade : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<throwgrenade>& t);

    // The clip the arm plays; its Animation holds it under this name.
    static constexpr const char* kThrowAnim = "throwAnim";

    ws::Ref<ws::GameObject> projectile;  // the grenade template
    float throwforce = 600;
    float ejectdelay = 0.3f;  // seconds from the start of the throw to letting go
    std::shared_ptr<ws::AudioClip> throwSound;
    ws::Ref<ws::AudioSource> myAudioSource;
    ws::Ref<weaponselector> inventory;
    ws::Ref<ws::Animation> myanimation;

    void throwstuff();

    void Awake() override;

private:
    ws::Routine Release(float delay);
};
