// A sliding door. The player standing in its trigger opens or closes it with "Action" (a
// click on the second source); the door then slides towards its open or closed place at a
// steady speed, its rumble looping while it moves.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/physics.h"

class door1 : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<door1>& t);

    ws::Ref<ws::Transform> door;
    ws::Ref<ws::AudioSource> myAudioSource, myAudioSource2;
    std::shared_ptr<ws::AudioClip> moveSound, actionsound;
    bool canOpen = true;
    float speed = 2;
    ws::Vector3 moveposition;  // open = closed + this, in the door's parent space
    ws::Vector3 startposition, oldposition, currentposition;
    float doorvelocity = 0;
    bool opendoor = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(ws::Collider* other) override;
    void OnTriggerExit(ws::Collider* other) override;

    // Flips between open and closed, as the player's "Action" press does.
    void Toggle();

private:
    // The player is inside. Kept from the trigger's enter and exit, because a press is read
    // once a frame and a frame may run no physics step (or two).
    bool playerInside_ = false;
};
