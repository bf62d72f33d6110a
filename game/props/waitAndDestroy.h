// Removes its object a set time after it starts: the lifetime of a short-lived effect
// (bullet impacts and the like).
#pragma once

#include "platform/component.h"

class waitAndDestroy : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<waitAndDestroy>& t);

    float waitTime = 5;  // scaled seconds

    void Start() override;
};
