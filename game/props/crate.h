// A wooden crate. "Damage" wears its hit points down; on the frame after they reach 0 it
// falls apart into its spawned object (the planks, and whatever it held), throws the loose
// bodies around it, and is gone. It breaks, and spawns, once.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"

class crate : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<crate>& t);

    float hitpoints = 100;
    ws::Ref<ws::GameObject> spawnobject;  // template
    float radius = 3;
    float power = 100;

    void Damage(float amount) { hitpoints -= amount; }
    void Update() override;

private:
    bool broken_ = false;
};
