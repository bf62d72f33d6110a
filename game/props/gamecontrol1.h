// Quits the game on the "Quit" button.
#pragma once

#include "platform/component.h"

class gamecontrol1 : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<gamecontrol1>&) {}

    void Update() override;
};
