// The melee arm. On "melee" it swings one of its attacks at random and, a moment into the
// swing, strikes through the shot resolution's melee ray.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/routine.h"

class raycastfire;

class meleeWeapon : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<meleeWeapon>& t);

    std::vector<std::shared_ptr<ws::AnimationClip>> attackAnims;
    std::shared_ptr<ws::AudioClip> attackSound;
    float firedelay = 0.2f;            // seconds from the start of the swing to the strike
    ws::Ref<ws::GameObject> rayfirer;  // carries the shot resolution
    ws::Ref<raycastfire> weaponfirer;
    ws::Ref<ws::AudioSource> myAudioSource;
    ws::Ref<ws::Animation> myanimation;

    void melee();

    void Awake() override;

private:
    ws::Routine Strike(float delay);
};
