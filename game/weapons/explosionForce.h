// An explosion: the moment it is created it pushes every body near it outwards and hurts
// whatever lies in its reach (a bird in reach is scored as a shot, the dog ends the level),
// plays one of its bangs, and removes itself a few seconds later (after its effects have
// played out).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"

class explosionForce : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<explosionForce>& t);

    static constexpr float kUpwardsModifier = 3;

    float radius = 5;
    float power = 200;
    float damage = 150;                                         // sent once per collider in reach
    float waitTime = 5;                                         // seconds before it removes itself
    std::vector<std::shared_ptr<ws::AudioClip>> explodeSounds;  // at least two
    ws::Vector3 myrotation;                                     // Euler angles it takes at creation

    void Awake() override;
};
