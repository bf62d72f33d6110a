// A thrown grenade: a few seconds after it is let go it explodes, leaving an explosion in
// its place.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/routine.h"

class grenade : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<grenade>& t);

    ws::Ref<ws::GameObject> explosion;  // template
    float waitTime = 2;                 // scaled seconds

    void Start() override;

private:
    ws::Routine Fuse();
};
