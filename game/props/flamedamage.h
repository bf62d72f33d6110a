// On a flame emitter (the flamethrower's, the fire bottle's blaze): each of its particles
// that touches something sends that object and its parents "Damage" 5; a bird it touches
// is scored as a hit of the fire (once: a scored bird is no longer a bird to score).
#pragma once

#include "platform/component.h"

class flamedamage : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<flamedamage>& t);

    static constexpr float kDamage = 5;

    void OnParticleCollision(ws::GameObject* other) override;
};
