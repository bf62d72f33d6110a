// Placed in a scene that shows the banner (the main menu): asks the live ad controller for
// it when the scene starts.
#pragma once

#include "platform/component.h"

class LoadAds : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<LoadAds>&) {}
    void Start() override;
};
