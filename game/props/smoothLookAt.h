// Turns its object smoothly to look at a target after each frame's moves: the dog's head
// following the hunter. A head turns only so far from its body's facing (`maxTurn`); the
// default leaves it free.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"

class smoothLookAt : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<smoothLookAt>& t);

    ws::Ref<ws::Transform> target;
    float damping = 6;
    float maxTurn = 180;  // degrees from the parent's facing

    void Start() override;
    void LateUpdate() override;
};
