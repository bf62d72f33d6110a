// A lantern that breaks: "Damage" wears its hit points down, and on the frame after they
// reach 0 its broken copy (dark, the glass gone) takes its place.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"

class breakablelight : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<breakablelight>& t);

    float hitpoints = 50;
    ws::Ref<ws::GameObject> brokenobject;  // template

    void Damage(float amount) { hitpoints -= amount; }
    void Update() override;

private:
    bool broken_ = false;
};
