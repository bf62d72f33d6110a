// An explosive barrel. Shots and blasts wear its hit points down through "Damage"; on the
// frame after they reach 0 it leaves its wreck and an explosion in its place, throws the
// loose bodies around it, and is gone. It breaks once, however much damage follows.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"

class explosive : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<explosive>& t);

    float hitpoints = 100;
    ws::Ref<ws::GameObject> spawnobject;  // template: the wreck
    ws::Ref<ws::GameObject> explosion;    // template
    float radius = 3;
    float power = 100;

    void Damage(float amount) { hitpoints -= amount; }
    void Update() override;

private:
    bool broken_ = false;
};
