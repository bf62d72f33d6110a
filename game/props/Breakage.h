// What the barrel and the crate share: hit points worn down by "Damage", and on the frame
// after they reach 0 the break itself: the spawned object in their place, a push for the
// loose bodies around them, and they are gone. They break, and spawn, once.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"

namespace props {
inline constexpr float kBreakUpwardsModifier = 3;
}  // namespace props

class Breakage : public ws::Component {
public:
    float hitpoints = 100;
    ws::Ref<ws::GameObject> spawnobject;  // template
    float radius = 3;
    float power = 100;

    void Damage(float amount) { hitpoints -= amount; }
    void Update() override;

protected:
    template <typename T>
    static void ReflectBreakage(ws::TypeBuilder<T>& t) {
        t.field("hitpoints", static_cast<float T::*>(&Breakage::hitpoints))
            .field("spawnobject", static_cast<ws::Ref<ws::GameObject> T::*>(&Breakage::spawnobject))
            .field("radius", static_cast<float T::*>(&Breakage::radius))
            .field("power", static_cast<float T::*>(&Breakage::power))
            .operation("Damage", &Breakage::Damage);
    }
    // What else the break leaves at `at` (the barrel's explosion).
    virtual void AlsoLeave(ws::Vector3 at) { (void)at; }

private:
    // A blast it makes, or more damage in the same frame, must not break it twice.
    bool broken_ = false;
};
